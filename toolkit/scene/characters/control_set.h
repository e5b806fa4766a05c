#pragma once

#include <array>
#include <optional>

#include "toolkit/core/string.h"
#include "toolkit/scene/characters/slots.h"
#include "toolkit/scene/node/character_link.h"

namespace zntkit {

class KFbxControlSetPlug;
class KFbxNode;

enum class ControlSetType { kNode, kFkIk, kIkOnly };

struct KFbxControlSetLink {
    KFbxNode* node = nullptr;
    KString name;

    bool IsPresent() const { return node || !name.IsEmpty(); }
};

struct KFbxControlSetEffector {
    KFbxNode* node = nullptr;
    bool show = true;
    bool translation_active = false;
    bool rotation_active = false;
    bool candidate_translation_active = false;
    bool candidate_rotation_active = false;
};

// The nodes through which a character is driven. A node that is destroyed leaves its slots empty.
//
// For an id or a number out of range, setters and getters answer false and change nothing. Getters do so too
// for an empty slot, and accept a null destination.
class KFbxControlSet {
public:
    explicit KFbxControlSet(CharacterLinkHolder& character);
    KFbxControlSet(const KFbxControlSet&) = delete;
    KFbxControlSet& operator=(const KFbxControlSet&) = delete;
    ~KFbxControlSet() { Reset(); }

    // Keeps the use-axis flag, and the names of links that have no node.
    void Reset() noexcept;

    void SetType(ControlSetType type) { type_ = type; }
    ControlSetType GetType() const { return type_; }
    void SetUseAxis(bool use_axis) { use_axis_ = use_axis; }
    bool GetUseAxis() const { return use_axis_; }
    void SetLockTransform(bool lock) { lock_transform_ = lock; }
    bool GetLockTransform() const { return lock_transform_; }
    void SetLock3DPick(bool lock) { lock_pick_ = lock; }
    bool GetLock3DPick() const { return lock_pick_; }

    // By character node id.
    bool SetControlSetLink(int id, const KFbxControlSetLink& link);
    bool GetControlSetLink(int id, KFbxControlSetLink* link) const;

    // An effector without a node puts the slot's flags back to those of a new KFbxControlSetEffector.
    bool SetEffector(int id, const KFbxControlSetEffector& effector);
    bool GetEffector(int id, KFbxControlSetEffector* effector) const;
    // The slots as they are, also those without a node. In a new set the hips, ankles and wrists are active.
    const std::array<KFbxControlSetEffector, kEffectorCount>& GetEffectors() const { return effectors_; }
    bool SetEffectorAux(int id, KFbxNode* node, int number);
    bool GetEffectorAux(int id, KFbxNode** node, int number) const;

    // Null for an id out of range.
    static const char* GetEffectorName(int id);
    static std::optional<int> GetEffectorId(TextView name);

    // A plug holds the type, the use-axis flag and the nodes; names and the other flags don't pass through
    // it.
    void FromPlug(const KFbxControlSetPlug& plug);
    void ToPlug(KFbxControlSetPlug& plug) const;

private:
    friend class KFbxCharacter;

    KFbxNode*& GetSlot(CharacterLinkKind kind, int id, int sub_index);
    void PutNode(CharacterLinkKind kind, int id, int sub_index, KFbxNode* node);

    CharacterLinkHolder& character_;
    ControlSetType type_ = ControlSetType::kNode;
    bool use_axis_ = true;
    bool lock_transform_ = false;
    bool lock_pick_ = false;
    std::array<KFbxControlSetLink, kCharacterNodeCount> links_;
    std::array<KFbxControlSetEffector, kEffectorCount> effectors_;
    std::array<std::array<KFbxNode*, kAuxiliaryEffectorCount>, kEffectorCount> auxiliary_nodes_{};
};

}  // namespace zntkit
