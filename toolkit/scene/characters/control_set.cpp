/*
 * Holds a control set's nodes in three tables, for links, effectors and auxiliary effectors, and
 * converts them from and to the connections of a plug. A node enters its slot through PutNode,
 * which files it with the owning character, the kind and the indexes; the character passes the
 * same values to GetSlot when it has to empty that slot. Setters refuse an index out of range, and
 * getters also refuse an empty entry. FromPlug replaces the present contents, while ToPlug only
 * reads them.
 */
#include "toolkit/scene/characters/control_set.h"

#include "toolkit/core/numbers.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/characters/node_slot.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/only_source.h"

namespace zntkit {
namespace {

// The position is the effector id, so "LeftWristEffector" is 3. GetEffectorName and GetEffectorId
// both rely on this, and kDefaultEffectors follows the same order.
constexpr const char* kEffectorNames[kEffectorCount] = {
    "HipsEffector",
    "LeftAnkleEffector",
    "RightAnkleEffector",
    "LeftWristEffector",
    "RightWristEffector",
    "LeftKneeEffector",
    "RightKneeEffector",
    "LeftElbowEffector",
    "RightElbowEffector",
    "ChestOriginEffector",
    "ChestEndEffector",
    "LeftFootEffector",
    "RightFootEffector",
    "LeftShoulderEffector",
    "RightShoulderEffector",
    "HeadEffector",
    "LeftHipEffector",
    "RightHipEffector",
    "LeftHandEffector",
    "RightHandEffector",
    "LeftHandThumbEffector",
    "LeftHandIndexEffector",
    "LeftHandMiddleEffector",
    "LeftHandRingEffector",
    "LeftHandPinkyEffector",
    "LeftHandExtraFingerEffector",
    "RightHandThumbEffector",
    "RightHandIndexEffector",
    "RightHandMiddleEffector",
    "RightHandRingEffector",
    "RightHandPinkyEffector",
    "RightHandExtraFingerEffector",
    "LeftFootThumbEffector",
    "LeftFootIndexEffector",
    "LeftFootMiddleEffector",
    "LeftFootRingEffector",
    "LeftFootPinkyEffector",
    "LeftFootExtraFingerEffector",
    "RightFootThumbEffector",
    "RightFootIndexEffector",
    "RightFootMiddleEffector",
    "RightFootRingEffector",
    "RightFootPinkyEffector",
    "RightFootExtraFingerEffector",
};

constexpr KFbxControlSetEffector kHipsDefaults{.translation_active = true, .rotation_active = true};
// Ankles start with all four flags on, the hips without the candidate flags, and the wrists with
// the translation flags only.
constexpr KFbxControlSetEffector kAnkleDefaults{.translation_active = true,
                                                .rotation_active = true,
                                                .candidate_translation_active = true,
                                                .candidate_rotation_active = true};
constexpr KFbxControlSetEffector kWristDefaults{.translation_active = true,
                                                .candidate_translation_active = true};
// Fills ids 0 to 4: hips, left and right ankle, left and right wrist. The remaining entries are
// value-initialized and so take the defaults of the struct's own members.
constexpr std::array<KFbxControlSetEffector, kEffectorCount> kDefaultEffectors = {
    kHipsDefaults, kAnkleDefaults, kAnkleDefaults, kWristDefaults, kWristDefaults};

// Callers count auxiliary nodes from 1, while the array counts from 0. Number 1 is therefore
// stored at index 0, and number 0 is refused.
bool IsAuxiliarySlot(int id, int number) {
    return IsValidIndex(id, kEffectorCount) && number >= 1 && number <= kAuxiliaryEffectorCount;
}

}  // namespace

KFbxControlSet::KFbxControlSet(CharacterLinkHolder& character)
    : character_(character), effectors_(kDefaultEffectors) {}

void KFbxControlSet::Reset() noexcept {
    type_ = ControlSetType::kNode;
    lock_transform_ = false;
    lock_pick_ = false;
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        if (links_[id].node) SetControlSetLink(id, {});
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        // Takes the node out through PutNode, but also leaves the effector's values blank, which
        // is why the defaults are assigned at the end. By then no effector holds a node that the
        // assignment could overwrite.
        SetEffector(id, {});
        for (int number = 1; number <= kAuxiliaryEffectorCount; ++number) {
            SetEffectorAux(id, nullptr, number);
        }
    }
    effectors_ = kDefaultEffectors;
}

// Returns a reference, so the caller can replace the pointer in place. Nothing is checked here:
// the indexes must already be valid. Only auxiliary effectors use `sub_index`, which counts from
// 0.
KFbxNode*& KFbxControlSet::GetSlot(CharacterLinkKind kind, int id, int sub_index) {
    if (kind == CharacterLinkKind::kEffector) return effectors_[id].node;
    if (kind == CharacterLinkKind::kAuxiliaryEffector) return auxiliary_nodes_[id][sub_index];
    return links_[id].node;
}

void KFbxControlSet::PutNode(CharacterLinkKind kind, int id, int sub_index, KFbxNode* node) {
    PutNodeInSlot(GetSlot(kind, id, sub_index), {&character_, kind, id, sub_index}, node);
}

bool KFbxControlSet::SetControlSetLink(int id, const KFbxControlSetLink& link) {
    if (!IsValidIndex(id, kCharacterNodeCount)) return false;
    PutNode(CharacterLinkKind::kControlSet, id, 0, link.node);
    // The name is stored even if the node is null.
    links_[id].name = link.name;
    return true;
}

bool KFbxControlSet::GetControlSetLink(int id, KFbxControlSetLink* link) const {
    if (!IsValidIndex(id, kCharacterNodeCount) || !links_[id].IsPresent()) return false;
    if (link) *link = links_[id];
    return true;
}

bool KFbxControlSet::SetEffector(int id, const KFbxControlSetEffector& effector) {
    if (!IsValidIndex(id, kEffectorCount)) return false;
    PutNode(CharacterLinkKind::kEffector, id, 0, effector.node);
    // Decided by what the slot holds after PutNode. Without a node the other values are dropped as
    // well, so an empty effector never keeps flags from an earlier one.
    effectors_[id] = effectors_[id].node ? effector : KFbxControlSetEffector();
    return true;
}

bool KFbxControlSet::GetEffector(int id, KFbxControlSetEffector* effector) const {
    if (!IsValidIndex(id, kEffectorCount) || !effectors_[id].node) return false;
    if (effector) *effector = effectors_[id];
    return true;
}

bool KFbxControlSet::SetEffectorAux(int id, KFbxNode* node, int number) {
    if (!IsAuxiliarySlot(id, number)) return false;
    PutNode(CharacterLinkKind::kAuxiliaryEffector, id, number - 1, node);
    return true;
}

bool KFbxControlSet::GetEffectorAux(int id, KFbxNode** node, int number) const {
    if (!IsAuxiliarySlot(id, number) || !auxiliary_nodes_[id][number - 1]) return false;
    if (node) *node = auxiliary_nodes_[id][number - 1];
    return true;
}

const char* KFbxControlSet::GetEffectorName(int id) {
    return IsValidIndex(id, kEffectorCount) ? kEffectorNames[id] : nullptr;
}

std::optional<int> KFbxControlSet::GetEffectorId(TextView name) {
    for (int id = 0; id < kEffectorCount; ++id) {
        if (name == kEffectorNames[id]) return id;
    }
    return std::nullopt;
}

void KFbxControlSet::FromPlug(const KFbxControlSetPlug& plug) {
    // Comes first so that ids for which the plug has no node don't keep their old one.
    Reset();
    type_ = plug.Type.Get();
    use_axis_ = plug.UseAxis.Get();
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        if (plug.Links[id].IsValid()) SetControlSetLink(id, {SourcesOf<KFbxNode>(plug.Links[id])[0], ""});
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        const SourcesOf<KFbxNode> nodes(plug.Effectors[id]);
        // An effector without sources keeps the defaults that Reset has just restored.
        if (!nodes[0]) continue;
        SetEffector(id, {.node = nodes[0]});
        for (int number = 1; number <= kAuxiliaryEffectorCount; ++number) {
            // The order of the sources carries the meaning: source 0 is the effector's own node,
            // source 1 is auxiliary node 1, and so on.
            SetEffectorAux(id, nodes[number], number);
        }
    }
}

void KFbxControlSet::ToPlug(KFbxControlSetPlug& plug) const {
    plug.Type.Set(type_);
    plug.UseAxis.Set(use_axis_);
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        SetOnlySource(plug.Links[id], links_[id].node);
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        // Must come before the auxiliary nodes: it leaves the effector's node as the only source,
        // and the others are then connected after it, in the order in which FromPlug reads them.
        SetOnlySource(plug.Effectors[id], effectors_[id].node);
        for (const KFbxNode* node : auxiliary_nodes_[id]) {
            plug.Effectors[id].ConnectSrcObject(node);
        }
    }
}

}  // namespace zntkit
