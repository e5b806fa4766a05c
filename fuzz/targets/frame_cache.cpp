#include "fuzz/support/host.h"
#include "fuzz/support/target.h"

namespace zntkit::fuzz {

const std::string_view kExtension = "cache";

// The model itself is missing, so any frame comes from the cache file. That serves only one of the layouts.
void TestInput(std::string_view input) {
    const InputFolder folder(input, kExtension);
    const std::string model = folder.Path(std::string(kModelStem) + ".obj");
    Play(model, {LoaderOptionReadCache});
    Play(model, {LoaderOptionReadCache, LoaderOptionIndexedMeshes});
}

}  // namespace zntkit::fuzz
