// The names and ids of the parts of the standard body.
#include <span>

#include "toolkit/scene/characters/character.h"

namespace zntkit {
namespace {

// One named body part. Its place in its table is the index half of a LinkPosition, so moving an
// entry changes what callers get for that index.
struct LinkEntry {
    const char* name;
    int id;
};

// The ids have gaps here: 4, 8, 11, 15 and 19 are in the auxiliary table and 10 is in the spine
// table. An index is therefore no id; index 4 is RightUpLeg with id 5.
constexpr LinkEntry kBaseLinks[] = {
    {"Hips", 0},      {"LeftUpLeg", 1}, {"LeftLeg", 2},       {"LeftFoot", 3},   {"RightUpLeg", 5},
    {"RightLeg", 6},  {"RightFoot", 7}, {"Spine", 9},         {"LeftArm", 12},   {"LeftForeArm", 13},
    {"LeftHand", 14}, {"RightArm", 16}, {"RightForeArm", 17}, {"RightHand", 18}, {"Head", 20},
};
// This group mixes versions: the two finger bases have ids from kFirstExtendedId up, the other
// five entries lie below it.
constexpr LinkEntry kAuxiliaryLinks[] = {
    {"LeftToeBase", 4}, {"RightToeBase", 8},    {"LeftShoulder", 11},    {"RightShoulder", 15},
    {"Neck", 19},       {"LeftFingerBase", 90}, {"RightFingerBase", 91},
};
// Ids jump from 10 to 29 after the first entry, so they can't be computed from the index.
constexpr LinkEntry kSpineLinks[] = {
    {"Spine1", 10}, {"Spine2", 29}, {"Spine3", 30}, {"Spine4", 31}, {"Spine5", 32},
    {"Spine6", 33}, {"Spine7", 34}, {"Spine8", 35}, {"Spine9", 36},
};
constexpr LinkEntry kRollLinks[] = {
    {"LeftUpLegRoll", 21}, {"LeftLegRoll", 22},     {"RightUpLegRoll", 23}, {"RightLegRoll", 24},
    {"LeftArmRoll", 25},   {"LeftForeArmRoll", 26}, {"RightArmRoll", 27},   {"RightForeArmRoll", 28},
};
constexpr LinkEntry kSpecialLinks[] = {
    {"HipsTranslation", 70},
};
// Indexes 0 to 14 hold joints 1 to 3 of five fingers, with ids 37 to 51. The in-hand joints, the
// fourth joints and the extra finger follow at 15 to 29, with ids 101 to 115. A finger's joints
// are thus not all adjacent: LeftHandThumb3 is at index 2, LeftHandThumb4 at 16.
constexpr LinkEntry kLeftHandLinks[] = {
    {"LeftHandThumb1", 37},        {"LeftHandThumb2", 38},         {"LeftHandThumb3", 39},
    {"LeftHandIndex1", 40},        {"LeftHandIndex2", 41},         {"LeftHandIndex3", 42},
    {"LeftHandMiddle1", 43},       {"LeftHandMiddle2", 44},        {"LeftHandMiddle3", 45},
    {"LeftHandRing1", 46},         {"LeftHandRing2", 47},          {"LeftHandRing3", 48},
    {"LeftHandPinky1", 49},        {"LeftHandPinky2", 50},         {"LeftHandPinky3", 51},
    {"LeftInHandThumb", 101},      {"LeftHandThumb4", 102},        {"LeftInHandIndex", 103},
    {"LeftHandIndex4", 104},       {"LeftInHandMiddle", 105},      {"LeftHandMiddle4", 106},
    {"LeftInHandRing", 107},       {"LeftHandRing4", 108},         {"LeftInHandPinky", 109},
    {"LeftHandPinky4", 110},       {"LeftInHandExtraFinger", 111}, {"LeftHandExtraFinger1", 112},
    {"LeftHandExtraFinger2", 113}, {"LeftHandExtraFinger3", 114},  {"LeftHandExtraFinger4", 115},
};
// Runs parallel to the left hand, with each id 15 higher: index 0 is 37 there and 52 here, index
// 15 is 101 there and 116 here. The same index names the same joint on both sides as long as the
// two tables keep one order.
constexpr LinkEntry kRightHandLinks[] = {
    {"RightHandThumb1", 52},        {"RightHandThumb2", 53},         {"RightHandThumb3", 54},
    {"RightHandIndex1", 55},        {"RightHandIndex2", 56},         {"RightHandIndex3", 57},
    {"RightHandMiddle1", 58},       {"RightHandMiddle2", 59},        {"RightHandMiddle3", 60},
    {"RightHandRing1", 61},         {"RightHandRing2", 62},          {"RightHandRing3", 63},
    {"RightHandPinky1", 64},        {"RightHandPinky2", 65},         {"RightHandPinky3", 66},
    {"RightInHandThumb", 116},      {"RightHandThumb4", 117},        {"RightInHandIndex", 118},
    {"RightHandIndex4", 119},       {"RightInHandMiddle", 120},      {"RightHandMiddle4", 121},
    {"RightInHandRing", 122},       {"RightHandRing4", 123},         {"RightInHandPinky", 124},
    {"RightHandPinky4", 125},       {"RightInHandExtraFinger", 126}, {"RightHandExtraFinger1", 127},
    {"RightHandExtraFinger2", 128}, {"RightHandExtraFinger3", 129},  {"RightHandExtraFinger4", 130},
};
// These names count from 0, unlike those of the spine and neck, so the number in the name equals
// the index.
constexpr LinkEntry kPropsLinks[] = {
    {"Props0", 71}, {"Props1", 72}, {"Props2", 73}, {"Props3", 74}, {"Props4", 75},
};
constexpr LinkEntry kGameModeParentLinks[] = {
    {"GameModeParentLeftHipRoll", 76},      {"GameModeParentLeftKnee", 77},
    {"GameModeParentLeftKneeRoll", 78},     {"GameModeParentRightHipRoll", 79},
    {"GameModeParentRightKnee", 80},        {"GameModeParentRightKneeRoll", 81},
    {"GameModeParentLeftShoulderRoll", 82}, {"GameModeParentLeftElbow", 83},
    {"GameModeParentLeftElbowRoll", 84},    {"GameModeParentRightShoulderRoll", 85},
    {"GameModeParentRightElbow", 86},       {"GameModeParentRightElbowRoll", 87},
};
// Neck itself, id 19, belongs to the auxiliary group; Neck1 at index 0 is a separate part with id
// 92.
constexpr LinkEntry kNeckLinks[] = {
    {"Neck1", 92}, {"Neck2", 93}, {"Neck3", 94}, {"Neck4", 95},  {"Neck5", 96},
    {"Neck6", 97}, {"Neck7", 98}, {"Neck8", 99}, {"Neck9", 100},
};
// Six toes of five joints each, with the in-foot joint first. The id is 131 plus the index:
// LeftFootIndex2 is at index 7 and has id 138.
constexpr LinkEntry kLeftFootLinks[] = {
    {"LeftInFootThumb", 131},      {"LeftFootThumb1", 132},        {"LeftFootThumb2", 133},
    {"LeftFootThumb3", 134},       {"LeftFootThumb4", 135},        {"LeftInFootIndex", 136},
    {"LeftFootIndex1", 137},       {"LeftFootIndex2", 138},        {"LeftFootIndex3", 139},
    {"LeftFootIndex4", 140},       {"LeftInFootMiddle", 141},      {"LeftFootMiddle1", 142},
    {"LeftFootMiddle2", 143},      {"LeftFootMiddle3", 144},       {"LeftFootMiddle4", 145},
    {"LeftInFootRing", 146},       {"LeftFootRing1", 147},         {"LeftFootRing2", 148},
    {"LeftFootRing3", 149},        {"LeftFootRing4", 150},         {"LeftInFootPinky", 151},
    {"LeftFootPinky1", 152},       {"LeftFootPinky2", 153},        {"LeftFootPinky3", 154},
    {"LeftFootPinky4", 155},       {"LeftInFootExtraFinger", 156}, {"LeftFootExtraFinger1", 157},
    {"LeftFootExtraFinger2", 158}, {"LeftFootExtraFinger3", 159},  {"LeftFootExtraFinger4", 160},
};
// Parallel to the left foot with ids 30 higher. The last one, 190, is the highest valid id, one
// below kCharacterNodeCount.
constexpr LinkEntry kRightFootLinks[] = {
    {"RightInFootThumb", 161},      {"RightFootThumb1", 162},        {"RightFootThumb2", 163},
    {"RightFootThumb3", 164},       {"RightFootThumb4", 165},        {"RightInFootIndex", 166},
    {"RightFootIndex1", 167},       {"RightFootIndex2", 168},        {"RightFootIndex3", 169},
    {"RightFootIndex4", 170},       {"RightInFootMiddle", 171},      {"RightFootMiddle1", 172},
    {"RightFootMiddle2", 173},      {"RightFootMiddle3", 174},       {"RightFootMiddle4", 175},
    {"RightInFootRing", 176},       {"RightFootRing1", 177},         {"RightFootRing2", 178},
    {"RightFootRing3", 179},        {"RightFootRing4", 180},         {"RightInFootPinky", 181},
    {"RightFootPinky1", 182},       {"RightFootPinky2", 183},        {"RightFootPinky3", 184},
    {"RightFootPinky4", 185},       {"RightInFootExtraFinger", 186}, {"RightFootExtraFinger1", 187},
    {"RightFootExtraFinger2", 188}, {"RightFootExtraFinger3", 189},  {"RightFootExtraFinger4", 190},
};

// In the order of LinkGroup.
constexpr std::span<const LinkEntry> kGroups[] = {
    kBaseLinks,      kAuxiliaryLinks, kSpineLinks,          kRollLinks, kSpecialLinks,  kLeftHandLinks,
    kRightHandLinks, kPropsLinks,     kGameModeParentLinks, kNeckLinks, kLeftFootLinks, kRightFootLinks,
};

constexpr int kOriginalVersion = 4000;
constexpr int kExtendedVersion = 4500;
// Ids from here up count as extended, whatever group they are in.
constexpr int kFirstExtendedId = 90;

// The enumerator's value is the subscript, so kGroups must keep the order of LinkGroup. The group
// isn't checked.
std::span<const LinkEntry> EntriesOf(LinkGroup group) {
    return kGroups[static_cast<int>(group)];
}

// Linear search through the groups in the order of LinkGroup, up to and including last_group. The
// first entry that satisfies the predicate wins, and its group and index come back rather than the
// entry.
template <class Predicate>
std::optional<LinkPosition> FindEntry(LinkGroup last_group, Predicate matches) {
    for (int group = 0; group <= static_cast<int>(last_group); ++group) {
        for (int index = 0; index < std::ssize(kGroups[group]); ++index) {
            if (matches(kGroups[group][index])) return LinkPosition{static_cast<LinkGroup>(group), index};
        }
    }
    return std::nullopt;
}

}  // namespace

int KFbxCharacter::GetLinkGroupCount(LinkGroup group) {
    return static_cast<int>(EntriesOf(group).size());
}

// The index must be from 0 to below GetLinkGroupCount(group); neither this nor GetLinkName checks
// it.
int KFbxCharacter::GetLinkGroupNodeId(LinkGroup group, int index) {
    return EntriesOf(group)[index].id;
}

const char* KFbxCharacter::GetLinkName(LinkGroup group, int index) {
    return EntriesOf(group)[index].name;
}

// Decided by the id of the single entry, not by its group. In the left hand, LeftHandPinky3 with
// id 51 gives 4000 and LeftInHandThumb with id 101 gives 4500.
int KFbxCharacter::GetLinkVersion(LinkGroup group, int index) {
    return GetLinkGroupNodeId(group, index) < kFirstExtendedId ? kOriginalVersion : kExtendedVersion;
}

// Covers every group because kRightFoot is the last enumerator; a group added after it would need
// a new limit here. Id 10 gives index 0 of kSpine, while 67, which is in no table, gives nullopt.
std::optional<LinkPosition> KFbxCharacter::FindLinkById(int id) {
    return FindEntry(LinkGroup::kRightFoot, [id](const LinkEntry& entry) { return entry.id == id; });
}

// A name in a group after last_group counts as unknown: "Neck1" isn't found when the limit is
// kProps, since kNeck comes later.
std::optional<LinkPosition> KFbxCharacter::FindLinkByName(TextView name, LinkGroup last_group) {
    return FindEntry(last_group, [name](const LinkEntry& entry) { return name == entry.name; });
}

// The reference node is in no group, so its name is supplied here after the search fails. The
// floor ids and ids out of range give null, which callers must expect. The names are string
// literals and need no freeing.
const char* KFbxCharacter::GetCharacterNodeName(int id) {
    if (const auto position = FindLinkById(id)) return GetLinkName(position->group, position->index);
    return id == kReferenceNodeId ? "Reference" : nullptr;
}

}  // namespace zntkit
