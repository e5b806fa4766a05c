// What the library asks of the host's heap. Its blocks of 64 KiB and more lie in pages that it maps itself,
// so that a host's allocator, and on Windows the C runtime's heap that hands such blocks back to the system,
// never sees them. libxml2's own requests are the C library's and aren't counted.
#include <gmock/gmock.h>

#include "bench/models/writers.h"
#include "tests/heap/library_requests.h"
#include "tests/support/loaded_model.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

constexpr std::size_t kLargeBlock = 64 * 1024;

struct Format {
    const char* name;
    std::string (*write)(const zntbench::Shape&);
};

constexpr Format kFormats[] = {
    {"model.obj", zntbench::WriteObj},        {"model.dae", zntbench::WriteCollada},
    {"ascii6.fbx", zntbench::WriteFbx6Ascii}, {"binary6.fbx", zntbench::WriteFbx6Binary},
    {"ascii7.fbx", zntbench::WriteFbx7Ascii}, {"binary7.fbx", zntbench::WriteFbx7Binary},
    {"model.3ds", zntbench::Write3ds},
};

// One mesh of 62,500 triangles: each array of its points, corners or polygons is well over 64 KiB. And
// thousands of small meshes: each table of objects, connections, fields or records is.
constexpr zntbench::Shape kShapes[] = {{1, 250, 125, true}, {4000, 1, 1, true}};

TEST(Heap, LoadOfEachFormatAsksTheHostsHeapForNoLargeBlock) {
    const TempFolder folder;
    const znthost::Plugin& library = BuiltLibrary();
    for (const zntbench::Shape& shape : kShapes) {
        for (const Format& format : kFormats) {
            const std::string path = folder.Write(format.name, format.write(shape));
            const std::string model_name = std::to_string(shape.meshes) + " meshes, " + format.name;
            LibraryRequests requests{znthost::Plugin::GetPath(), kLargeBlock};
            for (const auto options : {std::initializer_list<LoaderOption>{}, {LoaderOptionIndexedMeshes}}) {
                const LoadedModel model{path, options, library};
                ASSERT_TRUE(model.FindFrame(1000)) << model_name;
            }
            EXPECT_THAT(requests.TakeSizes(), testing::IsEmpty()) << model_name;
        }
    }
}

}  // namespace
}  // namespace zntkit::test
