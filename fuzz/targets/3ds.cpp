/*
 * Hands each input to PlayInput under the extension 3ds, unfiltered.
 */
#include "fuzz/support/host.h"
#include "fuzz/support/target.h"

namespace zntkit::fuzz {

const std::string_view kExtension = "3ds";

void TestInput(std::string_view input) {
    PlayInput(input, kExtension);
}

}  // namespace zntkit::fuzz
