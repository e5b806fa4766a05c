/*
 * Drives the built library through its loader interface as a host does, and checks the frames it
 * gets, so that a load which loses meshes or triangles cannot pass for a fast one. What a timing
 * covers is set by where its stopwatch is made and read. A loader held in a local variable is
 * released after the time is taken.
 */
#include "bench/host_work.h"

#include <optional>
#include <span>

#include "bench/measuring.h"
#include "bench/models/writers.h"
#include "host/support/plugin.h"
#include "platform/unicode.h"

namespace zntbench {
namespace {

constexpr std::uint32_t kTakeMilliseconds = 1000;

// Opened before any stopwatch starts.
const znthost::Plugin kLibrary;

// Gives the reference back before the frame is read, so the frame may be used only while the
// loader lives. Callers take what they need before they ask for the next frame.
const S3DFrame& Borrow(I3DLoader& loader, std::uint32_t milliseconds) {
    S3DFrame* frame = nullptr;
    Require(loader.GetFrame(&frame, milliseconds, false, false), "a frame");
    loader.ReleaseReference();
    return *frame;
}

void RequireCounts(const S3DFrame& frame, int meshes, std::uint64_t triangles) {
    std::uint64_t found = 0;
    for (const S3DMesh& mesh : std::span{frame.meshes, frame.meshCount}) {
        found += mesh.triangleCount;
    }
    Require(static_cast<int>(frame.meshCount) == meshes && found == triangles,
            "every mesh and every triangle");
}

void RequireShape(const S3DFrame& frame, const Shape& shape) {
    RequireCounts(frame, shape.meshes, shape.Triangles());
}

// An option has to be set before the first call of Load. One call need not finish the work, so
// calls go on until the state is done.
znthost::LoaderPtr LoadFully(const std::string& path, std::optional<LoaderOption> option) {
    Require(static_cast<bool>(kLibrary), "the library beside this program");
    znthost::LoaderPtr loader = kLibrary.NewLoader();
    const std::uint8_t on = 1;
    if (option) loader->SetOption(*option, &on);
    while (loader->GetState() != LoaderStateDone) {
        loader->Load(zntkit::platform::ToUtf16(path).c_str());
    }
    return loader;
}

// Adds the frame at time 0 and its check to LoadFully, so timings around this include both.
znthost::LoaderPtr Load(const std::string& path, const Shape& shape,
                        std::optional<LoaderOption> option = {}) {
    znthost::LoaderPtr loader = LoadFully(path, option);
    RequireShape(Borrow(*loader, 0), shape);
    return loader;
}

// Asks for frames that are spread evenly over the take.
void Play(I3DLoader& loader, const Shape& shape, std::uint32_t frames) {
    // Ten frames fall at 100, 200 and so on to 1000 ms. Time 0 is left out, as Load has asked for
    // it already.
    for (std::uint32_t i = 1; i <= frames; ++i) {
        const S3DMesh& last = Borrow(loader, i * kTakeMilliseconds / frames).meshes[shape.meshes - 1];
        constexpr int kTranslationX = 12;
        Require(!shape.animated || last.matrix[kTranslationX] > 0, "meshes that move");
    }
}

}  // namespace

double TimeLoad(const std::string& path, const Shape& shape) {
    const Stopwatch watch;
    const znthost::LoaderPtr loader = Load(path, shape);
    return watch.Seconds();
}

double TimeLoadOfTriangles(const std::string& path, int meshes) {
    const Stopwatch watch;
    const znthost::LoaderPtr loader = LoadFully(path, {});
    // Read before the first frame is requested, so counting the meshes is not timed.
    const double seconds = watch.Seconds();
    RequireCounts(Borrow(*loader, 0), meshes, meshes);
    return seconds;
}

double TimeLoadOfPolygon(const std::string& path, int corners) {
    const Stopwatch watch;
    const znthost::LoaderPtr loader = LoadFully(path, {});
    const double seconds = watch.Seconds();
    // A simple polygon of n corners is cut into n - 2 triangles.
    RequireCounts(Borrow(*loader, 0), 1, corners - 2);
    return seconds;
}

double TimeLifetime(const std::string& path, const Shape& shape) {
    const Stopwatch watch;
    // The loader is a temporary that dies at the end of this statement, which puts its release
    // inside the time. A named variable would leave it out.
    Play(*Load(path, shape), shape, 10);
    return watch.Seconds();
}

double TimeFrame(const std::string& path, const Shape& shape) {
    const znthost::LoaderPtr loader = Load(path, shape);
    const Stopwatch watch;
    // One frame for each millisecond of the take, so no time is asked for twice, and the result is
    // their mean.
    Play(*loader, shape, kTakeMilliseconds);
    return watch.Seconds() / kTakeMilliseconds;
}

double TimePc2Frame(const std::string& path, const Shape& shape) {
    const znthost::LoaderPtr loader = Load(path, shape, LoaderOptionIndexedMeshes);
    const Stopwatch watch;
    float last_x = Borrow(*loader, 0).meshes->vertices->position[0];
    for (std::uint32_t sample = 1; sample < kSampleCount; ++sample) {
        const float x =
            Borrow(*loader, sample * kTakeMilliseconds / kSampleCount).meshes->vertices->position[0];
        // A strict rise proves that each request reached a new sample and did not get the previous
        // one again.
        Require(x > last_x, "the next sample");
        last_x = x;
    }
    // Sample 0 is not counted, because Load has already requested the frame at that time.
    return watch.Seconds() / (kSampleCount - 1);
}

double TimeClone(const std::string& path, const Shape& shape) {
    const znthost::LoaderPtr loader = Load(path, shape);
    // Takes whatever the load has freed, so that the second clone goes into fresh memory as its floor does.
    S3DFrame* first = nullptr;
    Require(loader->GetFrame(&first, 0, true, true), "a clone");

    S3DFrame* clone = nullptr;
    const Stopwatch watch;
    Require(loader->GetFrame(&clone, 0, true, true), "a clone");
    const double seconds = watch.Seconds();
    RequireShape(*clone, shape);
    // The clones go back through the loader that made them, while it is still alive.
    loader->FreeFrame(first);
    loader->FreeFrame(clone);
    return seconds;
}

void WriteCacheFile(const std::string& model_path, const Shape& shape) {
    // Run for the file it leaves behind; the loader is released at once.
    Load(model_path, shape, LoaderOptionWriteCache);
}

double TimeCacheLoad(const std::string& model_path, const Shape& shape) {
    const Stopwatch watch;
    const znthost::LoaderPtr loader = Load(model_path, shape, LoaderOptionReadCache);
    return watch.Seconds();
}

}  // namespace zntbench
