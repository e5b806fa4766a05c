// The key-frame nodes as records. A track that a node lacks has no keys.
#pragma once

#include <optional>

#include "toolkit/readers/3ds/records/light.h"

namespace zntkit {

// What every node has.
struct FtkMotion {
    std::string name;
    std::string parent_name;  // "name.instance" for an instance; empty for none
    std::array<std::uint16_t, 2> flags{};
    FtkPointTrack position;
};

struct FtkObjectMotion : FtkMotion {
    std::string instance_name;
    FtkPoint pivot{};
    FtkBoundingBox bounding_box;
    FtkRotationTrack rotation;
    FtkPointTrack scale;
    FtkMorphTrack morph;
    FtkHideTrack hide;
    float morph_smoothing_angle = 0;
};

struct FtkCameraMotion : FtkMotion {
    FtkFloatTrack field_of_view, roll;
    FtkMotion target;
};

struct FtkOmniMotion : FtkMotion {
    FtkColorTrack color;
};

struct FtkSpotMotion : FtkMotion {
    FtkColorTrack color;
    FtkFloatTrack hotspot, falloff, roll;
    FtkMotion target;
};

// Nameless motions whose tracks have that many keys, all at frame 0 and with a default value.
FtkObjectMotion FtkInitObjectMotion(int position, int rotation, int scale, int morph, int hide);
FtkCameraMotion FtkInitCameraMotion(int position, int field_of_view, int roll, int target_position);
FtkOmniMotion FtkInitOmniMotion(int position, int color);
FtkSpotMotion FtkInitSpotMotion(int position, int color, int hotspot, int falloff, int roll,
                                int target_position);

int FtkCountNodes(FtkDatabase& database, FtkTag tag);
int FtkGetObjectMotionCount(FtkDatabase& database);
int FtkGetCameraMotionCount(FtkDatabase& database);
int FtkGetOmniMotionCount(FtkDatabase& database);
int FtkGetSpotMotionCount(FtkDatabase& database);

FtkStringList FtkGetNodeNames(FtkDatabase& database, FtkTag tag);
FtkStringList FtkGetCameraMotionNames(FtkDatabase& database);
FtkStringList FtkGetOmniMotionNames(FtkDatabase& database);
FtkStringList FtkGetSpotMotionNames(FtkDatabase& database);

// Empty past the last node of the kind. Cameras, lights and their targets go by name, so of those that share
// one, every index gives the first.
std::optional<FtkObjectMotion> FtkGetObjectMotionByIndex(FtkDatabase& database, int index);
std::optional<FtkCameraMotion> FtkGetCameraMotionByIndex(FtkDatabase& database, int index);
std::optional<FtkOmniMotion> FtkGetOmniMotionByIndex(FtkDatabase& database, int index);
std::optional<FtkSpotMotion> FtkGetSpotMotionByIndex(FtkDatabase& database, int index);

// Empty, with an error, for a node of another kind.
std::optional<FtkObjectMotion> FtkReadObjectMotion(FtkContext& context, FtkChunk& node);
// The target may be null.
FtkCameraMotion FtkReadCameraMotion(FtkContext& context, FtkChunk& node, FtkChunk* target);
FtkOmniMotion FtkReadOmniMotion(FtkContext& context, FtkChunk& node);
FtkSpotMotion FtkReadSpotMotion(FtkContext& context, FtkChunk& node, FtkChunk* target);

}  // namespace zntkit
