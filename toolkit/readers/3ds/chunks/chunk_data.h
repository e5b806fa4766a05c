// What chunks hold, field for field as in the file. chunk_table.inc says which chunk holds which. Angles are
// in degrees, except that of a rotation key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/readers/3ds/chunks/tags.h"

namespace zntkit {

// The most characters of a text, without its terminator. The format gives an object's name ten, but exporters
// in common use write more; only a viewport's field really is that narrow.
inline constexpr std::size_t kFtkNameLength = 16;
inline constexpr std::size_t kFtkViewportCameraLength = 10;
inline constexpr std::size_t kFtkFileNameLength = 12;
inline constexpr std::size_t kFtkPathLength = 512;

template <class T>
using FtkArray = std::vector<T, HookAllocator<T>>;
using FtkBytes = FtkArray<std::byte>;

using FtkPoint = std::array<float, 3>;
using FtkColor = std::array<float, 3>;
using FtkColor24 = std::array<std::uint8_t, 3>;
using FtkTexVert = std::array<float, 2>;
// The X, Y and Z axes, then the origin.
using FtkMatrix = std::array<FtkPoint, 4>;

inline FtkColor FtkToColor(const FtkColor24& bytes, float full = 255.0f) {
    return {bytes[0] / full, bytes[1] / full, bytes[2] / full};
}

// Editor settings

// Of fog, or of the dimming of a distance cue.
struct FtkDepthFade {
    float near_plane, near_amount, far_plane, far_amount;
};

struct FtkLayerFog {
    float lower_z, upper_z, density;
    std::uint32_t kind;
};

struct FtkOrthoView {
    float width;
    FtkPoint target;
};

struct FtkUserView {
    float width, horizontal_angle, vertical_angle, back_angle;
    FtkPoint target;
};

using FtkViewportLayout = std::array<std::uint16_t, 7>;

struct FtkViewportData {
    std::uint16_t flags;
    std::array<std::uint16_t, 5> reserved;
    std::uint16_t view_kind;
    float zoom;
    FtkPoint center;
    float horizontal_angle, vertical_angle;
    std::string camera_name;
};

struct FtkViewportSize {
    std::uint16_t x, y, width, height;
};

// Meshes and materials

struct FtkFace {
    std::array<std::uint16_t, 3> vertices{0, 1, 2};
    std::uint16_t flags = 0;
};

struct FtkMaterialGroup {
    std::string material_name;
    FtkArray<std::uint16_t> faces;
};

struct FtkMappingInfo {
    std::uint16_t map_type = 0;
    std::array<float, 2> tiling{1, 1};
    FtkPoint icon_position{};
    float icon_scale = 1;
    FtkMatrix icon_matrix{{{1, 0, 0}, {0, 1, 0}, {}, {}}};
    float planar_icon_width = 1;
    float planar_icon_height = 1;
    float cylindrical_icon_height = 1;
};

// The material of each side.
using FtkBoxMap = std::array<std::string, 6>;

struct FtkCubicReflection {
    std::array<std::uint8_t, 2> reserved;
    std::uint16_t flags;
    std::uint32_t map_size, frame_step;
};

// Lights and cameras

struct FtkSpotCone {
    FtkPoint target{1, 1, 1};
    float hotspot = 44;
    float falloff = 45;
};

struct FtkShadowSettings {
    float bias = 1;
    float filter = 3;
    std::uint16_t map_size = 512;
};

struct FtkCameraView {
    FtkPoint position, target;
    float roll;
    float lens;  // in millimetres
};

struct FtkCameraRanges {
    float near_range = 10;
    float far_range = 1000;
};

// Key frames

struct FtkKeyFrameHeader {
    std::uint16_t revision;
    std::string file_name;
    std::uint32_t frame_count;
};

struct FtkSegment {
    std::uint32_t first_frame, last_frame;
};

struct FtkNodeHeader {
    std::string name;
    std::array<std::uint16_t, 2> flags{};
    std::uint16_t parent_id = kFtkNoNodeId;
};

struct FtkBoundingBox {
    FtkPoint minimum{}, maximum{};
};

struct FtkTrackHeader {
    std::uint16_t flags = 0;
    std::array<std::uint32_t, 2> reserved{};
    std::uint32_t key_count = 1;
};

struct FtkKey {
    std::int32_t frame = 0;
    // Bits 0 to 4 say which of the five parameters the file gives. The others are 0.
    std::uint16_t flags = 0;
    float tension = 0, continuity = 0, bias = 0, ease_to = 0, ease_from = 0;
};

// Relative to the key before it.
struct FtkRotation {
    float radians = 0;
    FtkPoint axis{0, 0, 1};
};

struct FtkNoValue {};

template <class Value>
struct FtkTrack {
    std::uint16_t flags = 0;
    std::array<std::uint32_t, 2> reserved{};
    FtkArray<FtkKey> keys;
    FtkArray<Value> values;  // one per key
};

using FtkPointTrack = FtkTrack<FtkPoint>;
using FtkColorTrack = FtkTrack<FtkColor>;
using FtkRotationTrack = FtkTrack<FtkRotation>;
using FtkFloatTrack = FtkTrack<float>;
using FtkMorphTrack = FtkTrack<std::string>;
using FtkHideTrack = FtkTrack<FtkNoValue>;

}  // namespace zntkit
