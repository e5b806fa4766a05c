#pragma once

#include <cstddef>
#include <cstdint>

// The records of one frame. Hosts read them in place and the cache file stores them byte for byte, so the
// layout is fixed, padding included. Texts are NUL-terminated. A matrix is 16 floats, row by row, with the
// translation in the fourth row. Times are ticks, 46,186,158 to the millisecond.

inline constexpr std::size_t kS3DTextCapacity = 260;
inline constexpr std::size_t kS3DCameraCount = 3;
inline constexpr std::size_t kS3DMatrixFloats = 16;
inline constexpr std::int32_t kS3DNoIndex = -1;
inline constexpr std::int64_t kS3DNoTime = -1;

enum class S3DProjection : std::uint32_t { kPerspective, kOther };

struct S3DCamera {
    char name[kS3DTextCapacity] = {};
    // A camera that is not perspective sets this and leaves every other field as it was.
    S3DProjection projectionFlag = S3DProjection::kPerspective;
    float fieldOfView = 0;  // vertical, in degrees
    float aspect = 0;       // width over height
    float reserved = 0;
    float nearPlane = 0;
    float farPlane = 0;
    float eye[3] = {};
    float target[3] = {};
    float up[3] = {};
};

enum class S3DLightType : std::uint32_t { kPoint, kInfinite, kSpot };
enum class S3DDecayType : std::uint32_t { kNone, kLinear, kQuadratic, kCubic };

struct S3DLight {
    char name[kS3DTextCapacity] = {};
    float position[3] = {};
    float direction[3] = {};
    float color[4] = {};
    S3DLightType type = S3DLightType::kPoint;
    S3DDecayType decayType = S3DDecayType::kNone;
    float decayStart = 0;
    float coneAngle = 0;  // 45 unless the light is a spot
    float hotSpot = 0;
    float intensity = 0;
};

struct S3DVertex {
    float position[3];
    float normal[3];
    float color[4];
    float u;
    float v;  // 0 at the top of the image
    float reserved;
};

struct S3DTriangle {
    S3DVertex vertices[3];
};

struct S3DIndexTriangle {
    std::uint32_t indices[3];
};

// The triangles of a mesh that share a material. The indices point into the mesh's arrays.
struct S3DTriangleGroup {
    std::uint8_t flag = 1;
    std::uint8_t padding0[3] = {};
    std::uint32_t triangleCount = 0;
    S3DTriangle* triangles = nullptr;  // null in the indexed layout
    std::int32_t diffuseTexture = kS3DNoIndex;
    std::int32_t transparencyTexture = kS3DNoIndex;
    std::int32_t material = kS3DNoIndex;
    std::uint32_t padding1 = 0;
};

enum class S3DTextureKind : std::uint32_t { kDiffuse, kTransparency };

struct S3DTexture {
    S3DTextureKind kind = S3DTextureKind::kDiffuse;
    char name[kS3DTextCapacity] = {};
    char16_t path[kS3DTextCapacity] = {};  // the texture's file name in the model's folder
};

struct S3DMaterial {
    float ambient[3] = {};
    float diffuse[3] = {};
    float specular[3] = {};
    float emissive[3] = {};
    float opacity = 0;  // 1 is opaque
    float shininess = 0;
};

struct S3DMesh {
    char name[kS3DTextCapacity] = {};
    std::uint8_t visible = 1;
    std::uint8_t deformed = 0;  // a vertex cache moved the vertices
    std::uint8_t padding0[2] = {};
    float matrix[kS3DMatrixFloats] = {};
    std::uint32_t triangleCount = 0;  // of all groups together

    // The indexed layout only. `indices` holds the first group's triangles, then the second's, and so on.
    std::uint32_t vertexCount = 0;
    S3DVertex* vertices = nullptr;
    S3DIndexTriangle* indices = nullptr;

    std::uint32_t groupCount = 0;
    std::uint32_t padding1 = 0;
    S3DTriangleGroup* groups = nullptr;
    std::uint32_t diffuseTextureCount = 0;
    std::uint32_t padding2 = 0;
    S3DTexture* diffuseTextures = nullptr;
    std::uint32_t transparencyTextureCount = 0;
    std::uint32_t padding3 = 0;
    S3DTexture* transparencyTextures = nullptr;
    std::uint32_t materialCount = 0;
    std::uint32_t padding4 = 0;
    S3DMaterial* materials = nullptr;  // the last one is for triangles without a material

    // Filled only with LoaderOptionBoundingBox.
    float bboxMin[3] = {};
    float bboxMax[3] = {};

    std::int64_t cacheTime = kS3DNoTime;  // of the last vertex-cache sample
};

// A mesh whose name contains "TextPoint", with its matrix at every frame of its animation.
struct S3DTextPoint {
    char name[kS3DTextCapacity];
    std::uint32_t padding;
    std::uint32_t frameCount;
    std::uint32_t currentFrame;
    float* matrices;  // the loader's own, also in a copied frame; they live as long as the loader
};

enum class S3DMeshLayout : std::uint8_t { kGroups, kIndexed };

struct S3DFrame {
    std::uint32_t leftHanded = 0;
    S3DMeshLayout meshLayout = S3DMeshLayout::kGroups;
    std::uint8_t padding0[3] = {};
    S3DCamera cameras[kS3DCameraCount];
    std::uint32_t lightCount = 0;
    std::uint32_t padding1 = 0;
    S3DLight* lights = nullptr;
    std::uint32_t meshCount = 0;
    std::uint32_t padding2 = 0;
    S3DMesh* meshes = nullptr;
    std::uint32_t textPointCount = 0;
    std::uint32_t padding3 = 0;
    S3DTextPoint* textPoints = nullptr;
    std::int64_t time = kS3DNoTime;
    std::uint64_t reserved = 0;
};

// A host that is compiled with other packing rules, or for 32 bits, stops here.
static_assert(sizeof(S3DCamera) == 320 && offsetof(S3DCamera, name) == 0 &&
              offsetof(S3DCamera, projectionFlag) == 260 && offsetof(S3DCamera, fieldOfView) == 264 &&
              offsetof(S3DCamera, aspect) == 268 && offsetof(S3DCamera, reserved) == 272 &&
              offsetof(S3DCamera, nearPlane) == 276 && offsetof(S3DCamera, farPlane) == 280 &&
              offsetof(S3DCamera, eye) == 284 && offsetof(S3DCamera, target) == 296 &&
              offsetof(S3DCamera, up) == 308);
static_assert(sizeof(S3DLight) == 324 && offsetof(S3DLight, name) == 0 &&
              offsetof(S3DLight, position) == 260 && offsetof(S3DLight, direction) == 272 &&
              offsetof(S3DLight, color) == 284 && offsetof(S3DLight, type) == 300 &&
              offsetof(S3DLight, decayType) == 304 && offsetof(S3DLight, decayStart) == 308 &&
              offsetof(S3DLight, coneAngle) == 312 && offsetof(S3DLight, hotSpot) == 316 &&
              offsetof(S3DLight, intensity) == 320);
static_assert(sizeof(S3DVertex) == 52 && offsetof(S3DVertex, position) == 0 &&
              offsetof(S3DVertex, normal) == 12 && offsetof(S3DVertex, color) == 24 &&
              offsetof(S3DVertex, u) == 40 && offsetof(S3DVertex, v) == 44 &&
              offsetof(S3DVertex, reserved) == 48);
static_assert(sizeof(S3DTriangle) == 156);
static_assert(sizeof(S3DIndexTriangle) == 12);
static_assert(sizeof(S3DTriangleGroup) == 32 && offsetof(S3DTriangleGroup, flag) == 0 &&
              offsetof(S3DTriangleGroup, triangleCount) == 4 && offsetof(S3DTriangleGroup, triangles) == 8 &&
              offsetof(S3DTriangleGroup, diffuseTexture) == 16 &&
              offsetof(S3DTriangleGroup, transparencyTexture) == 20 &&
              offsetof(S3DTriangleGroup, material) == 24);
static_assert(sizeof(S3DTexture) == 784 && offsetof(S3DTexture, kind) == 0 &&
              offsetof(S3DTexture, name) == 4 && offsetof(S3DTexture, path) == 264);
static_assert(sizeof(S3DMaterial) == 56 && offsetof(S3DMaterial, ambient) == 0 &&
              offsetof(S3DMaterial, diffuse) == 12 && offsetof(S3DMaterial, specular) == 24 &&
              offsetof(S3DMaterial, emissive) == 36 && offsetof(S3DMaterial, opacity) == 48 &&
              offsetof(S3DMaterial, shininess) == 52);
static_assert(sizeof(S3DMesh) == 448 && offsetof(S3DMesh, name) == 0 && offsetof(S3DMesh, visible) == 260 &&
              offsetof(S3DMesh, deformed) == 261 && offsetof(S3DMesh, matrix) == 264 &&
              offsetof(S3DMesh, triangleCount) == 328 && offsetof(S3DMesh, vertexCount) == 332 &&
              offsetof(S3DMesh, vertices) == 336 && offsetof(S3DMesh, indices) == 344 &&
              offsetof(S3DMesh, groupCount) == 352 && offsetof(S3DMesh, groups) == 360 &&
              offsetof(S3DMesh, diffuseTextureCount) == 368 && offsetof(S3DMesh, diffuseTextures) == 376 &&
              offsetof(S3DMesh, transparencyTextureCount) == 384 &&
              offsetof(S3DMesh, transparencyTextures) == 392 && offsetof(S3DMesh, materialCount) == 400 &&
              offsetof(S3DMesh, materials) == 408 && offsetof(S3DMesh, bboxMin) == 416 &&
              offsetof(S3DMesh, bboxMax) == 428 && offsetof(S3DMesh, cacheTime) == 440);
static_assert(sizeof(S3DTextPoint) == 280 && offsetof(S3DTextPoint, name) == 0 &&
              offsetof(S3DTextPoint, frameCount) == 264 && offsetof(S3DTextPoint, currentFrame) == 268 &&
              offsetof(S3DTextPoint, matrices) == 272);
static_assert(sizeof(S3DFrame) == 1032 && offsetof(S3DFrame, leftHanded) == 0 &&
              offsetof(S3DFrame, meshLayout) == 4 && offsetof(S3DFrame, cameras) == 8 &&
              offsetof(S3DFrame, lightCount) == 968 && offsetof(S3DFrame, lights) == 976 &&
              offsetof(S3DFrame, meshCount) == 984 && offsetof(S3DFrame, meshes) == 992 &&
              offsetof(S3DFrame, textPointCount) == 1000 && offsetof(S3DFrame, textPoints) == 1008 &&
              offsetof(S3DFrame, time) == 1016 && offsetof(S3DFrame, reserved) == 1024);
