// What the library asks of the host's heap. Its blocks of 64 KiB and more lie in pages that it maps itself,
// so that a host's allocator, and on Windows the C runtime's heap that hands such blocks back to the system,
// never sees them. libxml2's own requests are the C library's and aren't counted.
#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

#include "bench/models/writers.h"
#include "platform/process.h"
#include "tests/heap/library_requests.h"
#include "tests/support/loaded_model.h"
#include "tests/support/new_run.h"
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

// A host keeps the frames that the loader allocated for it as long as it likes, and as many as it likes: the
// record arrays of every one lie in the library's own pages while they are kept, side by side with the
// loader's own frame. A thousand instances of one mesh of 870 triangles give each frame a thousand arrays of
// triangles of 133 KiB, which share slabs ten to one, so that the loader's frame and the twelve kept fill
// 1,300 slabs, far more than the allocator's first tables hold; ten thousand meshes of one quad give large
// arrays of meshes alone.
TEST(Heap, FramesThatAHostKeepsAskTheHostsHeapForNoLargeBlock) {
    constexpr std::uint32_t kFramesKept = 12;
    struct Model {
        const char* name;
        std::string text;
    };
    const Model models[] = {
        {"1,000 instances of 870 triangles", zntbench::WriteColladaInstances({1000, 29, 15})},
        {"10,000 meshes", zntbench::WriteCollada({10'000, 1, 1})},
    };
    const TempFolder folder;
    const znthost::Plugin& library = BuiltLibrary();
    for (const Model& model_file : models) {
        const std::string path = folder.Write("nodes.dae", model_file.text);
        LibraryRequests requests{znthost::Plugin::GetPath(), kLargeBlock};
        {
            const LoadedModel model{path, {}, library};
            std::vector<S3DFrame*> frames;
            for (std::uint32_t kept = 0; kept < kFramesKept; ++kept) {
                S3DFrame* frame = nullptr;
                EXPECT_TRUE(model->GetFrame(&frame, 100 * kept, /*copy=*/true, /*allocate=*/true))
                    << model_file.name;
                if (frame) frames.push_back(frame);
            }
            for (S3DFrame* const frame : frames) {
                model->FreeFrame(frame);
            }
        }
        EXPECT_THAT(requests.TakeSizes(), testing::IsEmpty()) << model_file.name;
    }
}

// Where the test runs anew, in a process that hasn't loaded the library yet.
constexpr std::string_view kFreshLoadVariable = "ZNT_LIBRARY_LOADED_AFRESH";

// The C++ library inside the library takes a reserve for the exceptions thrown when no memory is left as it
// starts, and gives it back as the library unloads.
TEST(Heap, LibraryAsksTheHostsHeapForNoLargeBlockAsItStartsOrEnds) {
    if (EnvironmentVariable(kFreshLoadVariable)) {
        ASSERT_FALSE(platform::SharedLibrary::IsLoaded(znthost::Plugin::GetPath()));
        LibraryRequests requests{znthost::Plugin::GetPath(), kLargeBlock};
        ASSERT_TRUE(znthost::Plugin{});
        EXPECT_THAT(requests.TakeSizes(), testing::IsEmpty());
        return;
    }
    EXPECT_EQ(RunThisTestAnew(kFreshLoadVariable, "1"), 0);
}

// Polygons that the loader cuts into triangles rather than fanning: its cuts grow with their number, and the
// cutting's arrays with their corners.
std::string ConcaveQuads(int count) {
    std::string text;
    for (int quad = 0; quad < count; ++quad) {
        const std::string x = std::to_string(10 * quad);
        text += "v " + x + " 0 0\nv " + x + ".4 0.2 0\nv " + x + " 0.4 0\nv " + x + ".1 0.2 0\n";
    }
    for (int quad = 0; quad < count; ++quad) {
        const int first = 4 * quad + 1;
        text += "f " + std::to_string(first) + ' ' + std::to_string(first + 1) + ' ' +
                std::to_string(first + 2) + ' ' + std::to_string(first + 3) + '\n';
    }
    return text;
}

TEST(Heap, CuttingOfPolygonsAsksTheHostsHeapForNoLargeBlock) {
    const struct {
        const char* name;
        std::string text;
    } models[] = {
        {"6,000 concave quads in one mesh", ConcaveQuads(6000)},
        {"one polygon of 20,000 corners", zntbench::WriteObjNotchedCircle(20'000, false)},
    };
    const TempFolder folder;
    const znthost::Plugin& library = BuiltLibrary();
    for (const auto& model : models) {
        const std::string path = folder.Write("polygons.obj", model.text);
        LibraryRequests requests{znthost::Plugin::GetPath(), kLargeBlock};
        ASSERT_TRUE(LoadedModel(path, {}, library).FindFrame(1000)) << model.name;
        EXPECT_THAT(requests.TakeSizes(), testing::IsEmpty()) << model.name;
    }
}

}  // namespace
}  // namespace zntkit::test
