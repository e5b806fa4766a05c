// How characters and control sets number the places that hold a node.
#pragma once

namespace zntkit {

// Character node ids run from 0 to below this.
inline constexpr int kCharacterNodeCount = 191;

// The ids that belong to no link group. Of these, only the reference has a name.
inline constexpr int kReferenceNodeId = 67;
inline constexpr int kLeftFloorNodeId = 68;
inline constexpr int kRightFloorNodeId = 69;
inline constexpr int kLeftHandFloorNodeId = 88;
inline constexpr int kRightHandFloorNodeId = 89;

enum class LinkGroup {
    kBase,
    kAuxiliary,
    kSpine,
    kRoll,
    kSpecial,
    kLeftHand,
    kRightHand,
    kProps,
    kGameModeParent,
    kNeck,
    kLeftFoot,
    kRightFoot,
};

struct LinkPosition {
    LinkGroup group;
    int index;

    bool operator==(const LinkPosition&) const = default;
};

inline constexpr int kEffectorCount = 44;
// Each effector's auxiliary nodes are numbered from 1 to this.
inline constexpr int kAuxiliaryEffectorCount = 14;

// A property that stands for a character node or an effector has this plus the id as its user tag.
inline constexpr int kFirstSlotTag = 1000;

}  // namespace zntkit
