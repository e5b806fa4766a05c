#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "toolkit/core/memory.h"
#include "znt/records.h"

namespace zntkit::loader {

// Each frees a frame of its layout with all its arrays, except the text points' matrices. False for null.
bool FreeFrameGroups(S3DFrame* frame);
bool FreeFrameIndexed(S3DFrame* frame);

struct FrameDeleter {
    void operator()(S3DFrame* frame) const;
};
using FramePtr = std::unique_ptr<S3DFrame, FrameDeleter>;

FramePtr NewFrame(S3DMeshLayout layout);

// Deep-copies into a newly constructed frame, which can be freed even when std::bad_alloc cuts the copy
// short.
void CloneFrame(S3DFrame& destination, const S3DFrame& source);
FramePtr NewClone(const S3DFrame& source);

// Deep-copies into a block of at least GetFrameByteSize(source) bytes.
void CopyFrameInto(void* block, const S3DFrame& source);
std::uint64_t GetFrameByteSize(const S3DFrame& frame);

// Frames of one blank triangle, for FreeFrameGroups and FreeFrameIndexed respectively.
S3DFrame* CreateStubFrameGroups();
S3DFrame* CreateStubFrameIndexed();

// A record array. An array that was never allocated is empty, whatever its count says.
template <typename Record>
std::span<Record> Items(Record* array, std::uint32_t count) {
    return {array, array ? count : 0};
}

inline std::span<S3DLight> Lights(const S3DFrame& frame) {
    return Items(frame.lights, frame.lightCount);
}
inline std::span<S3DMesh> Meshes(const S3DFrame& frame) {
    return Items(frame.meshes, frame.meshCount);
}
inline std::span<S3DTextPoint> TextPoints(const S3DFrame& frame) {
    return Items(frame.textPoints, frame.textPointCount);
}
inline std::span<S3DVertex> Vertices(const S3DMesh& mesh) {
    return Items(mesh.vertices, mesh.vertexCount);
}
inline std::span<S3DIndexTriangle> Indices(const S3DMesh& mesh) {
    return Items(mesh.indices, mesh.triangleCount);
}
inline std::span<S3DTriangleGroup> Groups(const S3DMesh& mesh) {
    return Items(mesh.groups, mesh.groupCount);
}
inline std::span<S3DMaterial> Materials(const S3DMesh& mesh) {
    return Items(mesh.materials, mesh.materialCount);
}
inline std::span<S3DTexture> DiffuseTextures(const S3DMesh& mesh) {
    return Items(mesh.diffuseTextures, mesh.diffuseTextureCount);
}
inline std::span<S3DTexture> TransparencyTextures(const S3DMesh& mesh) {
    return Items(mesh.transparencyTextures, mesh.transparencyTextureCount);
}
inline std::span<S3DTriangle> Triangles(const S3DTriangleGroup& group) {
    return Items(group.triangles, group.triangleCount);
}
inline std::span<float> Matrices(const S3DTextPoint& point) {
    return {point.matrices, point.matrices ? point.frameCount * kS3DMatrixFloats : 0};
}

// The record with its counts as they are and no array.
S3DFrame WithoutArrays(S3DFrame frame);
S3DMesh WithoutArrays(S3DMesh mesh);
S3DTriangleGroup WithoutArrays(S3DTriangleGroup group);
S3DTextPoint WithoutArrays(S3DTextPoint point);

// Triangles, vertices and indices are nearly all of a frame, and are left for the caller to fill.
template <typename Record>
concept Geometry = std::is_same_v<Record, S3DTriangle> || std::is_same_v<Record, S3DVertex> ||
    std::is_same_v<Record, S3DIndexTriangle>;

// An array that the frame's free function can release; never null. Every array of a frame comes from the
// hooks, since a scene of many thousands of meshes has tables of records past 64 KiB. Records other than
// geometry are value-initialised.
template <typename Record>
Record* NewArray(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<Record>, "the free function runs no destructor");
    Record* const array = HookAllocator<Record>{}.allocate(std::max<std::size_t>(count, 1));
    if constexpr (!Geometry<Record>) std::uninitialized_value_construct_n(array, count);
    return array;
}

// A copy in such an array.
template <typename Record>
Record* NewArray(std::span<Record> records) {
    auto* const array = NewArray<Record>(records.size());
    std::copy(records.begin(), records.end(), array);
    return array;
}

template <typename Record, std::size_t kCount>
Record* NewArrayOf(Record (&&records)[kCount]) {
    return NewArray(std::span<Record>{records});
}

// Cuts the text to fit and zeroes the rest of the field.
template <typename Char>
void SetText(Char (&field)[kS3DTextCapacity], std::type_identity_t<std::basic_string_view<Char>> text) {
    const std::size_t length = text.copy(field, kS3DTextCapacity - 1);
    std::fill(field + length, field + kS3DTextCapacity, Char{});
}

}  // namespace zntkit::loader
