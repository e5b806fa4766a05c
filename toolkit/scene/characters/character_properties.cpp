// The properties of a character, in the order in which files list them.
#include <span>
#include <string>

#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/characters/character.h"

namespace zntkit {
namespace {

using Names = std::initializer_list<const char*>;

// Auto is the second item here but the first in kAutoUser, so the two lists can't be swapped for
// one another without shifting the positions of the items.
constexpr const char* kOffAutoUser[] = {"Off", "Auto", "User"};
// For modes that offer no way to turn the setting off.
constexpr const char* kAutoUser[] = {"Auto", "User"};
// Shared by FootFloorPivot and HandFloorPivot, so the hand offers Ankle and Toes too. A change
// here affects both.
constexpr const char* kFloorPivots[] = {"Auto", "Ankle", "Toes"};
constexpr const char* kFingerContactModes[] = {"Sticky", "Spread", "Sticky & Spread"};
// A mode without items is a plain switch.
constexpr std::span<const char* const> kOffOrOn;

// Declares the names in the order given. That order is the one in which files list the properties,
// so sorting a list would change it.
void DeclareEach(const PropertySetup& setup, Names names, DataType type, PropertyFlags flags) {
    for (const char* name : names) {
        setup.Declare(name, type).Flags(flags);
    }
}

void DeclareSwitches(const PropertySetup& setup, Names names) {
    DeclareEach(setup, names, DataType::kBool, PropertyFlag::kNone);
}

// The data type is the same as in DeclareAnimatable; only the flag differs. Moving a name between
// the two changes whether it can be animated, not how its value is held.
void DeclareNumbers(const PropertySetup& setup, Names names) {
    DeclareEach(setup, names, DataType::kNumber, PropertyFlag::kNone);
}

void DeclareAnimatable(const PropertySetup& setup, Names names) {
    DeclareEach(setup, names, DataType::kNumber, PropertyFlag::kAnimatable);
}

// Animatable numbers, each followed by its mode.
void DeclareWithModes(const PropertySetup& setup, Names names, std::span<const char* const> modes) {
    for (const char* name : names) {
        // A list of one name keeps each number directly before its own mode. Passing all the names
        // at once would put every number ahead of the first mode.
        DeclareAnimatable(setup, {name});
        // "LeftLegRoll" gives "LeftLegRollMode". The string is a named local so that its
        // characters stay valid throughout the declaration below.
        const std::string mode_name = std::string(name) + "Mode";
        // The list decides the type: with kOffAutoUser "ScaleCompensationMode" is an enum of three
        // items, while with the empty kOffOrOn "LeftLegRollMode" is a bool.
        setup.Declare(mode_name.c_str(), modes.empty() ? DataType::kBool : DataType::kEnum).Items(modes);
    }
}

// The calls are split up by position in the list, not by type, which is why single switches and
// numbers stand between the larger groups. A property moved next to others of its type would
// change its place.
void DeclareRetargeting(const PropertySetup& setup) {
    DeclareNumbers(setup, {"PullIterationCount"});
    setup.Declare("Posture", DataType::kEnum).Items({"Biped", "Quadruped"});
    DeclareSwitches(setup, {"ForceActorSpace"});
    // Four names make eight properties: ScaleCompensation, ScaleCompensationMode,
    // HipsHeightCompensation and so on.
    DeclareWithModes(setup,
                     {"ScaleCompensation", "HipsHeightCompensation", "AnkleHeightCompensation",
                      "AnkleProximityCompensation"},
                     kOffAutoUser);
    // Has no mode, so it can't join the group above.
    DeclareAnimatable(setup, {"MassCenterCompensation"});
    DeclareSwitches(setup, {"ApplyLimits"});
    // The reach values without a suffix come first, then those ending in Rotation. The two runs
    // don't pair up: knees and elbows have no Rotation entry, while LowerChest has nothing else.
    DeclareAnimatable(setup, {"ChestReduction",
                              "CollarReduction",
                              "NeckReduction",
                              "HeadReduction",
                              "ReachActorLeftAnkle",
                              "ReachActorRightAnkle",
                              "ReachActorLeftKnee",
                              "ReachActorRightKnee",
                              "ReachActorChest",
                              "ReachActorHead",
                              "ReachActorLeftWrist",
                              "ReachActorRightWrist",
                              "ReachActorLeftElbow",
                              "ReachActorRightElbow",
                              "ReachActorLeftFingerBase",
                              "ReachActorRightFingerBase",
                              "ReachActorLeftToesBase",
                              "ReachActorRightToesBase",
                              "ReachActorLeftFingerBaseRotation",
                              "ReachActorRightFingerBaseRotation",
                              "ReachActorLeftToesBaseRotation",
                              "ReachActorRightToesBaseRotation",
                              "ReachActorLeftAnkleRotation",
                              "ReachActorRightAnkleRotation",
                              "ReachActorHeadRotation",
                              "ReachActorLeftWristRotation",
                              "ReachActorRightWristRotation",
                              "ReachActorChestRotation",
                              "ReachActorLowerChestRotation"});
    // Calls DeclareEach directly because the shorter helpers cover only bools and numbers.
    DeclareEach(setup, {"HipsTOffset", "ChestTOffset"}, DataType::kVector, PropertyFlag::kAnimatable);
    DeclareWithModes(setup,
                     {"LeftUpLegRoll", "LeftLegRoll", "RightUpLegRoll", "RightLegRoll", "LeftArmRoll",
                      "LeftForeArmRoll", "RightArmRoll", "RightForeArmRoll"},
                     kOffOrOn);
    setup.Declare("RollExtractionMode", DataType::kEnum).Items({"Relative", "Absolute"});
}

// The feet come first, then the hands with the same sequence of types and flags. Names differ
// where the body does, such as Ankle and Wrist or AutomaticToes and AutomaticFingers, so a change
// to one half usually has a counterpart in the other.
void DeclareFloorContact(const PropertySetup& setup) {
    DeclareSwitches(setup, {"FootFloorContact", "FootAutomaticToes"});
    setup.Declare("FootFloorPivot", DataType::kEnum).Items(kFloorPivots);
    // These seven measures are plain numbers, whereas the stiffness values after them can be
    // animated.
    DeclareNumbers(setup, {"FootBottomToAnkle", "FootBackToAnkle", "FootMiddleToAnkle", "FootFrontToMiddle",
                           "FootInToAnkle", "FootOutToAnkle", "FootContactSize"});
    DeclareAnimatable(setup, {"FootContactStiffness", "FootFingerContactRollStiffness"});

    DeclareSwitches(setup, {"HandFloorContact", "HandAutomaticFingers"});
    setup.Declare("HandFloorPivot", DataType::kEnum).Items(kFloorPivots);
    DeclareNumbers(setup, {"HandBottomToWrist", "HandBackToWrist", "HandMiddleToWrist", "HandFrontToMiddle",
                           "HandInToWrist", "HandOutToWrist", "HandContactSize"});
    DeclareAnimatable(setup, {"HandContactStiffness", "HandFingerContactRollStiffness"});
}

void DeclareSolving(const PropertySetup& setup) {
    // Knees and elbows each have three resist values: the plain one, MaximumExtension and
    // CompressionFactor. The collars have just the plain one. Code that builds these names from a
    // body part must allow for that.
    DeclareAnimatable(setup, {"CtrlPullLeftToeBase",
                              "CtrlPullLeftFoot",
                              "CtrlPullLeftKnee",
                              "CtrlPullRightToeBase",
                              "CtrlPullRightFoot",
                              "CtrlPullRightKnee",
                              "CtrlPullLeftFingerBase",
                              "CtrlPullLeftHand",
                              "CtrlPullLeftElbow",
                              "CtrlPullRightFingerBase",
                              "CtrlPullRightHand",
                              "CtrlPullRightElbow",
                              "CtrlChestPullLeftHand",
                              "CtrlChestPullRightHand",
                              "CtrlPullHead",
                              "CtrlResistHipsPosition",
                              "CtrlEnforceGravity",
                              "CtrlResistHipsOrientation",
                              "CtrlResistChestPosition",
                              "CtrlResistChestOrientation",
                              "CtrlResistLeftCollar",
                              "CtrlResistRightCollar",
                              "CtrlResistLeftKnee",
                              "CtrlResistMaximumExtensionLeftKnee",
                              "CtrlResistCompressionFactorLeftKnee",
                              "CtrlResistRightKnee",
                              "CtrlResistMaximumExtensionRightKnee",
                              "CtrlResistCompressionFactorRightKnee",
                              "CtrlResistLeftElbow",
                              "CtrlResistMaximumExtensionLeftElbow",
                              "CtrlResistCompressionFactorLeftElbow",
                              "CtrlResistRightElbow",
                              "CtrlResistMaximumExtensionRightElbow",
                              "CtrlResistCompressionFactorRightElbow",
                              "CtrlSpineStiffness",
                              "CtrlNeckStiffness"});
    DeclareSwitches(setup, {"MirrorMode"});
    DeclareAnimatable(setup, {"ShoulderCorrection"});
    DeclareSwitches(setup,
                    {"LeftKneeKillPitch", "RightKneeKillPitch", "LeftElbowKillPitch", "RightElbowKillPitch"});
    // Declared by hand although the name ends in Mode: there is no HipsTranslation number for it
    // to follow, as DeclareWithModes would require.
    setup.Declare("HipsTranslationMode", DataType::kEnum).Items({"World Rigid", "Body Rigid"});
    DeclareSwitches(setup, {"WriteReference"});
    // The only hidden property here. DeclareSwitches sets no flags, so it is declared directly.
    setup.Declare("SyncMode", DataType::kBool).Flags(PropertyFlag::kHidden);
}

void DeclareDamping(const PropertySetup& setup) {
    DeclareAnimatable(setup, {"Damping"});
    DeclareWithModes(setup, {"OrientationDamping", "DisplacementDamping"}, kOffAutoUser);
    // These four can't be switched off by their mode, unlike the two dampings above, so they need
    // a call of their own with the shorter list.
    DeclareWithModes(setup,
                     {"DisplacementMemory", "HipsDisplacementDamping", "AnkleDisplacementDamping",
                      "WristDisplacementDamping"},
                     kAutoUser);
    DeclareAnimatable(setup, {"Stabilization"});
    DeclareWithModes(setup, {"AnkleStabilizationTime", "AnkleStabilizationPerimeter"}, kAutoUser);
    // The list with Off returns here, which is why the ankle stabilization values are spread over
    // two calls.
    DeclareWithModes(setup,
                     {"AnkleStabilizationAngularPerimeter", "AnkleStabilizationFloorProximity",
                      "AnkleStabilizationDamping", "AnkleStabilizationRecoveryTime"},
                     kOffAutoUser);
}

void DeclareFingers(const PropertySetup& setup) {
    // Four limbs with six fingers each make 24 numbers, from "LeftHandThumbTip" to
    // "RightFootExtraFingerTip". The limb is the outer loop, so the six of one limb stay together.
    // Feet use the finger names as well, as in "LeftFootThumbTip".
    for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
        for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Pinky", "ExtraFinger"}) {
            // The temporary string lives until the end of the full statement, so the pointer is
            // valid during the call.
            setup.Declare((std::string(limb) + finger + "Tip").c_str(), DataType::kNumber);
        }
    }
    DeclareSwitches(setup, {"FingerSolving", "FootFingerContact"});
    // The foot and hand contact types differ in their two middle items, so each has its own list,
    // while the contact modes share one.
    setup.Declare("FootContactType", DataType::kEnum).Items({"Normal", "Ankle", "ToeBase", "Hoof"});
    setup.Declare("FootFingerContactMode", DataType::kEnum).Items(kFingerContactModes);
    DeclareSwitches(setup, {"HandFingerContact"});
    setup.Declare("HandContactType", DataType::kEnum).Items({"Normal", "Wrist", "FingerBase", "Hoof"});
    setup.Declare("HandFingerContactMode", DataType::kEnum).Items(kFingerContactModes);
    setup.Declare("ContactBehaviour", DataType::kEnum).Items({"Never Sync", "Sync On Key", "Always Sync"});
}

}  // namespace

// These stay out of the class template, which shares its limits: files give each character its own.
void KFbxCharacter::DeclareProperties() {
    // One setup is passed on to all the helpers below, so everything is declared on this same
    // character.
    const PropertySetup setup(*this, false);
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        // An id without a name gets no property, and its handle in link_properties_ stays as it
        // was constructed.
        if (const char* part = GetCharacterNodeName(id)) {
            const std::string name = std::string(part) + "Link";
            // The tag carries the id back to FollowLinkProperty: id 5 is stored as kFirstSlotTag +
            // 5, and subtracting kFirstSlotTag gives 5 again. Both places must use the same base.
            setup.Declare(link_properties_[id], name.c_str(), DataType::kObject).UserTag(kFirstSlotTag + id);
        }
    }

    // Three of these object properties keep a handle in the character because SetInput connects
    // objects to them. DestinationObject and Actor have none and must be found by name.
    setup.Declare(input_, "SourceObject", DataType::kObject);
    setup.Declare("DestinationObject", DataType::kObject);
    setup.Declare("Actor", DataType::kObject);
    setup.Declare(input_character_, "Character", DataType::kObject);
    setup.Declare(input_control_set_, "ControlSet", DataType::kObject);
    // Active, Lock and Weight are the only properties here that are declared with an explicit
    // default.
    setup.Declare("Active", DataType::kBool).Default(true);
    setup.Declare("Lock", DataType::kBool).Default(false);
    setup.Declare("Weight", DataType::kNumber).Default(100.0);

    // The order of these five calls is part of the property order too, so a block can't be moved
    // without moving all its properties.
    DeclareRetargeting(setup);
    DeclareFloorContact(setup);
    DeclareSolving(setup);
    DeclareDamping(setup);
    DeclareFingers(setup);
}

}  // namespace zntkit
