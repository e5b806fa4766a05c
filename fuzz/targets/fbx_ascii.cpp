/*
 * Plays inputs as FBX files, passing over those that begin with the binary signature.
 */
#include "fuzz/support/host.h"
#include "fuzz/support/target.h"
#include "toolkit/io/file/format.h"

namespace zntkit::fuzz {

const std::string_view kExtension = "fbx";

void TestInput(std::string_view input) {
    if (!input.starts_with(fbx::kBinarySignature)) PlayInput(input, kExtension);
}

}  // namespace zntkit::fuzz
