/*
 * Builds key-frame motion records in two ways: blank ones from key counts, and filled ones from
 * the node chunks of a 3DS database. A read by index starts at the node list for the kind, goes on
 * to a chunk, and ends in the matching FtkRead function, which copies the chunk's data into the
 * record. Cameras and spotlights look up a second chunk, their target, by the name they share with
 * it. The count and name functions use the same node lists, so their positions agree with the
 * indexes that the readers take.
 */
#include "toolkit/readers/3ds/records/motions.h"

#include <algorithm>

#include "toolkit/readers/3ds/chunks/hierarchy.h"

namespace zntkit {
namespace {

using enum FtkTag;

// Only blank motions get this angle; a motion that is read from a node starts from the record's
// own 0.
constexpr float kDefaultSmoothingAngle = 24;
// This and the cone angle have to be floats: InitTrack deduces its value type from the track and
// from the argument at once, so an int or double constant would clash with a float track and not
// compile.
constexpr float kDefaultFieldOfView = 60;
constexpr float kDefaultConeAngle = 90;

// Sizes the values from the keys just made, so both arrays end up equally long: a count of 3 gives
// three of each, and 0 or -2 gives none.
template <class Value>
void InitTrack(FtkTrack<Value>& track, int key_count, const Value& value = {}) {
    // A negative count would turn into a huge unsigned size in resize, so it is raised to 0 first.
    track.keys.resize(std::max(key_count, 0));
    track.values.assign(track.keys.size(), value);
}

// A node that lacks the chunk leaves the record's default in place, such as a track without keys.
template <class Data>
void Take(FtkContext& context, FtkChunk* node, FtkTag tag, Data& value) {
    FtkTakeChunkData(context, FtkFindChunk(node, tag), value);
}

// Fills the part that all node kinds share, so each reader runs it first, and the camera and
// spotlight readers run it again for the target. That second node may be null.
void ReadMotion(FtkContext& context, FtkChunk* node, FtkMotion& motion) {
    FtkChunk* header = FtkFindChunk(node, NODE_HDR);
    auto fields = FtkTakeChunkData<FtkNodeHeader>(context, header);
    motion.name = std::move(fields.name);
    motion.flags = fields.flags;
    motion.parent_name = FtkGetParentName(header);
    Take(context, node, POS_TRACK_TAG, motion.position);
}

// The first node of `wanted` that has the name of the index-th node of `listed`.
FtkChunk* FindNamesake(FtkDatabase& database, FtkTag listed, int index, FtkTag wanted) {
    // This check has to come first: it ends the call for an index past the list, which would
    // otherwise be used to subscript the entries.
    if (!FtkNodeByIndex(database, index, listed)) return nullptr;
    // The list supplies only the name; the chunk comes from a search by that name. If camera 2 is
    // called "Cam3", asking for TARGET_NODE_TAG gives the target called "Cam3".
    return FtkFindNodeChunk(database, FtkGetNodeList(database, listed).entries[index].name, wanted);
}

}  // namespace

FtkObjectMotion FtkInitObjectMotion(int position, int rotation, int scale, int morph, int hide) {
    FtkObjectMotion motion;
    InitTrack(motion.position, position);
    InitTrack(motion.rotation, rotation);
    // Scale keys start at 1 on each axis, since zeros would shrink the object to nothing.
    InitTrack(motion.scale, scale, {1, 1, 1});
    InitTrack(motion.morph, morph);
    InitTrack(motion.hide, hide);
    motion.morph_smoothing_angle = kDefaultSmoothingAngle;
    return motion;
}

// Each track has its own count: (2, 1, 0, 3) gives two position keys, one field of view key of 60,
// no roll keys and three position keys on the target.
FtkCameraMotion FtkInitCameraMotion(int position, int field_of_view, int roll, int target_position) {
    FtkCameraMotion motion;
    InitTrack(motion.position, position);
    InitTrack(motion.field_of_view, field_of_view, kDefaultFieldOfView);
    InitTrack(motion.roll, roll);
    InitTrack(motion.target.position, target_position);
    return motion;
}

FtkOmniMotion FtkInitOmniMotion(int position, int color) {
    FtkOmniMotion motion;
    InitTrack(motion.position, position);
    InitTrack(motion.color, color, {1, 1, 1});
    return motion;
}

FtkSpotMotion FtkInitSpotMotion(int position, int color, int hotspot, int falloff, int roll,
                                int target_position) {
    FtkSpotMotion motion;
    InitTrack(motion.position, position);
    InitTrack(motion.color, color);
    InitTrack(motion.hotspot, hotspot, kDefaultConeAngle);
    InitTrack(motion.falloff, falloff, kDefaultConeAngle);
    InitTrack(motion.roll, roll);
    InitTrack(motion.target.position, target_position);
    return motion;
}

// Nodes that share a name count separately, so the result is the bound for indexes: 3 nodes have
// the indexes 0 to 2.
int FtkCountNodes(FtkDatabase& database, FtkTag tag) {
    return static_cast<int>(FtkGetNodeList(database, tag).entries.size());
}

int FtkGetObjectMotionCount(FtkDatabase& database) {
    return FtkCountNodes(database, OBJECT_NODE_TAG);
}

int FtkGetCameraMotionCount(FtkDatabase& database) {
    return FtkCountNodes(database, CAMERA_NODE_TAG);
}

// Spotlights have a tag of their own and are not in this count.
int FtkGetOmniMotionCount(FtkDatabase& database) {
    return FtkCountNodes(database, LIGHT_NODE_TAG);
}

int FtkGetSpotMotionCount(FtkDatabase& database) {
    return FtkCountNodes(database, SPOTLIGHT_NODE_TAG);
}

// Names stay in list order, duplicates included, so names[i] is the name that index i stands for
// in the ByIndex functions.
FtkStringList FtkGetNodeNames(FtkDatabase& database, FtkTag tag) {
    FtkStringList names;
    for (const FtkNameEntry& entry : FtkGetNodeList(database, tag).entries)
        names.push_back(entry.name);
    return names;
}

FtkStringList FtkGetCameraMotionNames(FtkDatabase& database) {
    return FtkGetNodeNames(database, CAMERA_NODE_TAG);
}

FtkStringList FtkGetOmniMotionNames(FtkDatabase& database) {
    return FtkGetNodeNames(database, LIGHT_NODE_TAG);
}

FtkStringList FtkGetSpotMotionNames(FtkDatabase& database) {
    return FtkGetNodeNames(database, SPOTLIGHT_NODE_TAG);
}

std::optional<FtkObjectMotion> FtkGetObjectMotionByIndex(FtkDatabase& database, int index) {
    // Objects are taken by the index itself and not by name, so two objects with the same name
    // stay apart.
    FtkChunk* node = FtkRequireScene(database) ? FtkNodeByIndex(database, index, OBJECT_NODE_TAG) : nullptr;
    return node ? FtkReadObjectMotion(database.context, *node) : std::nullopt;
}

std::optional<FtkCameraMotion> FtkGetCameraMotionByIndex(FtkDatabase& database, int index) {
    FtkChunk* node = FindNamesake(database, CAMERA_NODE_TAG, index, CAMERA_NODE_TAG);
    if (!node) return std::nullopt;
    // A camera without a target is still read: the null goes on to the reader, which accepts it.
    FtkChunk* target = FindNamesake(database, CAMERA_NODE_TAG, index, TARGET_NODE_TAG);
    return FtkReadCameraMotion(database.context, *node, target);
}

std::optional<FtkOmniMotion> FtkGetOmniMotionByIndex(FtkDatabase& database, int index) {
    FtkChunk* node = FindNamesake(database, LIGHT_NODE_TAG, index, LIGHT_NODE_TAG);
    if (!node) return std::nullopt;
    return FtkReadOmniMotion(database.context, *node);
}

std::optional<FtkSpotMotion> FtkGetSpotMotionByIndex(FtkDatabase& database, int index) {
    FtkChunk* node = FindNamesake(database, SPOTLIGHT_NODE_TAG, index, SPOTLIGHT_NODE_TAG);
    if (!node) return std::nullopt;
    FtkChunk* target = FindNamesake(database, SPOTLIGHT_NODE_TAG, index, L_TARGET_NODE_TAG);
    return FtkReadSpotMotion(database.context, *node, target);
}

std::optional<FtkObjectMotion> FtkReadObjectMotion(FtkContext& context, FtkChunk& node) {
    // The tag is checked before anything is read, so a wrong node gives an error and no partial
    // record. The camera and light readers make no such check and rely on the caller to pass the
    // right kind.
    if (node.tag != OBJECT_NODE_TAG) {
        FtkPushError(context, FtkError::ERR_WRONG_OBJECT);
        return std::nullopt;
    }
    FtkObjectMotion motion;
    ReadMotion(context, &node, motion);
    Take(context, &node, INSTANCE_NAME, motion.instance_name);
    Take(context, &node, PIVOT, motion.pivot);
    Take(context, &node, BOUNDBOX, motion.bounding_box);
    Take(context, &node, MORPH_SMOOTH, motion.morph_smoothing_angle);
    Take(context, &node, ROT_TRACK_TAG, motion.rotation);
    Take(context, &node, SCL_TRACK_TAG, motion.scale);
    Take(context, &node, MORPH_TRACK_TAG, motion.morph);
    Take(context, &node, HIDE_TRACK_TAG, motion.hide);
    return motion;
}

FtkCameraMotion FtkReadCameraMotion(FtkContext& context, FtkChunk& node, FtkChunk* target) {
    FtkCameraMotion motion;
    ReadMotion(context, &node, motion);
    Take(context, &node, FOV_TRACK_TAG, motion.field_of_view);
    Take(context, &node, ROLL_TRACK_TAG, motion.roll);
    // The target is a whole FtkMotion inside the record, with its own name, flags and position
    // track, so the shared reader can fill it too.
    ReadMotion(context, target, motion.target);
    return motion;
}

FtkOmniMotion FtkReadOmniMotion(FtkContext& context, FtkChunk& node) {
    FtkOmniMotion motion;
    ReadMotion(context, &node, motion);
    Take(context, &node, COL_TRACK_TAG, motion.color);
    return motion;
}

FtkSpotMotion FtkReadSpotMotion(FtkContext& context, FtkChunk& node, FtkChunk* target) {
    FtkSpotMotion motion;
    ReadMotion(context, &node, motion);
    Take(context, &node, COL_TRACK_TAG, motion.color);
    Take(context, &node, HOT_TRACK_TAG, motion.hotspot);
    Take(context, &node, FALL_TRACK_TAG, motion.falloff);
    Take(context, &node, ROLL_TRACK_TAG, motion.roll);
    ReadMotion(context, target, motion.target);
    return motion;
}

}  // namespace zntkit
