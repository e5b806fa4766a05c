/*
 * Plays the part of a program that uses the loader, and stops the process when what it gets back
 * breaks a rule. PlayInput is the whole path: InputFolder writes the input's files to disk,
 * ChooseOptions picks settings from the input's size, and Play loads the model in steps and hands
 * the loader to WalkFrames. From there the Walk functions go down from frame to mesh, group and
 * texture, with Records checking counted arrays on the way.
 */
#include "fuzz/support/host.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <memory>
#include <span>

#include "fuzz/support/require.h"
#include "fuzz/support/write_guard.h"
#include "platform/unicode.h"

namespace zntkit::fuzz {
namespace {

// The most Load calls that Play makes, one for each step from the new state to the done state.
constexpr int kLoadSteps = LoaderStateDone - LoaderStateNew;

// A host trusts the count, so all of the array must be there.
template <class Record>
std::span<const Record> Records(const Record* array, std::size_t count) {
    // The count is looked at first, so an empty array may have a null pointer.
    if (count == 0) return {};
    // The sanitizer call returns the first poisoned address in the range, or null if there is
    // none. Callers that drop the returned span, as WalkMesh does for materials, still get this
    // check.
    Require(array && !__asan_region_is_poisoned(const_cast<Record*>(array), count * sizeof(Record)),
            "an array holds as many records as its count says");
    return {array, count};
}

template <class Char>
void WalkText(const Char (&text)[kS3DTextCapacity]) {
    Require(std::find(std::begin(text), std::end(text), Char{}) != std::end(text), "a text is terminated");
}

void WalkIndex(std::int32_t index, std::uint32_t count) {
    // The count is widened to a signed number because a negative index compared with an unsigned
    // one would turn into a huge value. With a count of 2, index 1 passes and 2 fails.
    Require(index >= kS3DNoIndex && index < std::int64_t{count},
            "a group's indices lie in the mesh's arrays");
}

void WalkTextures(const S3DTexture* textures, std::uint32_t count) {
    for (const S3DTexture& texture : Records(textures, count)) {
        WalkText(texture.name);
        WalkText(texture.path);
    }
}

void WalkIndexedTriangles(const S3DMesh& mesh) {
    const std::size_t vertex_count = Records(mesh.vertices, mesh.vertexCount).size();
    for (const S3DIndexTriangle& triangle : Records(mesh.indices, mesh.triangleCount)) {
        for (const std::uint32_t index : triangle.indices)
            Require(index < vertex_count, "a corner is a vertex");
    }
}

void WalkMesh(const S3DMesh& mesh, S3DMeshLayout layout) {
    WalkText(mesh.name);
    WalkTextures(mesh.diffuseTextures, mesh.diffuseTextureCount);
    WalkTextures(mesh.transparencyTextures, mesh.transparencyTextureCount);
    Records(mesh.materials, mesh.materialCount);
    if (layout == S3DMeshLayout::kIndexed) WalkIndexedTriangles(mesh);

    // A 64-bit sum doesn't wrap here: two groups of 2147483648 triangles give 4294967296, where 32
    // bits would give 0 and match an empty mesh.
    std::uint64_t triangle_count = 0;
    for (const S3DTriangleGroup& group : Records(mesh.groups, mesh.groupCount)) {
        WalkIndex(group.material, mesh.materialCount);
        WalkIndex(group.diffuseTexture, mesh.diffuseTextureCount);
        WalkIndex(group.transparencyTexture, mesh.transparencyTextureCount);
        if (layout == S3DMeshLayout::kGroups) Records(group.triangles, group.triangleCount);
        triangle_count += group.triangleCount;
    }
    Require(triangle_count == mesh.triangleCount, "a mesh has the triangles of its groups");
}

void WalkFrame(const S3DFrame& frame) {
    for (const S3DCamera& camera : frame.cameras) {
        WalkText(camera.name);
        Require(camera.projectionFlag <= S3DProjection::kOther, "a camera has a known projection");
    }
    for (const S3DLight& light : Records(frame.lights, frame.lightCount)) {
        WalkText(light.name);
        Require(light.type <= S3DLightType::kSpot && light.decayType <= S3DDecayType::kCubic,
                "a light has a known type and decay");
    }
    for (const S3DMesh& mesh : Records(frame.meshes, frame.meshCount))
        WalkMesh(mesh, frame.meshLayout);
    for (const S3DTextPoint& point : Records(frame.textPoints, frame.textPointCount)) {
        WalkText(point.name);
        Records(point.matrices, point.frameCount * kS3DMatrixFloats);
        // Without matrices the limit is 1 and not 0, so currentFrame has to be 0 then.
        Require(point.currentFrame < std::max(point.frameCount, 1u), "a text point has its current matrix");
    }
}

void WalkFrames(I3DLoader& loader) {
    S3DFrame* frame = nullptr;
    if (loader.GetFrame(&frame, 0, true, true)) {
        WalkFrame(*frame);
        loader.FreeFrame(frame);
    }
    if (loader.NeedsPrefetch()) loader.Prefetch();
    // Models without animation have later frames too.
    const std::int64_t later = std::clamp<std::int64_t>(loader.GetDuration() / 3 * 2, 60, UINT32_MAX);
    // A duration of 300 asks for 300 / 3 * 2 = 200, and a duration of 0 for the lower bound, 60.
    // This frame goes back through ReleaseReference, the first one through FreeFrame.
    if (loader.GetFrame(&frame, static_cast<std::uint32_t>(later), false, false)) {
        WalkFrame(*frame);
        loader.ReleaseReference();
    }
}

}  // namespace

InputFolder::InputFolder(std::string_view input, std::string_view extension) {
    const std::vector<InputFile> files = SplitInput(input, extension);
    for (const InputFile& file : files)
        Write(file.name, file.content);
    main_path_ = Path(files.front().name);
}

void Play(const std::string& model_path, const std::vector<LoaderOption>& options) {
    // Made before the loader and so destroyed after it, which keeps the guard in place while the
    // loader is released.
    const WriteGuard guard(model_path);
    const std::unique_ptr<I3DLoader, decltype(&Release3DLoader)> loader(Allocate3DLoader(), Release3DLoader);
    const std::uint8_t on = 1;
    for (const LoaderOption option : options)
        loader->SetOption(option, &on);

    const std::u16string path = platform::ToUtf16(model_path);
    // The bound ends the loop for a loader that never gets done, and the check after it reports
    // that.
    for (int step = 0; step < kLoadSteps && loader->GetState() != LoaderStateDone; ++step) {
        loader->Load(path.c_str());
    }
    Require(loader->GetState() == LoaderStateDone, "every load ends");
    WalkFrames(*loader);
}

std::vector<LoaderOption> ChooseOptions(std::string_view input) {
    std::vector<LoaderOption> options;
    // A size of 30 turns on the first three options, 7 only the cache, and 0 or a multiple of 210
    // all four.
    if (input.size() % 2 == 0) options.push_back(LoaderOptionIndexedMeshes);
    if (input.size() % 3 == 0) options.push_back(LoaderOptionBoundingBox);
    if (input.size() % 5 == 0) options.push_back(LoaderOptionFramePool);
    if (input.size() % 7 == 0) options.push_back(LoaderOptionWriteCache);
    return options;
}

void PlayInput(std::string_view input, std::string_view extension) {
    const InputFolder folder(input, extension);
    Play(folder.MainPath(), ChooseOptions(input));
}

}  // namespace zntkit::fuzz
