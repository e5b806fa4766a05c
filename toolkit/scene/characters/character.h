#pragma once

#include <array>
#include <optional>

#include "toolkit/scene/characters/control_set.h"
#include "toolkit/scene/constraints/constraint.h"
#include "toolkit/scene/node/evaluation_record.h"

namespace zntkit {

// What a character knows of one body part.
struct KFbxCharacterLink {
    KFbxNode* node = nullptr;
    KString name;
    KFbxVector4 translation_offset{0, 0, 0};
    KFbxVector4 rotation_offset{0, 0, 0};
    KFbxVector4 scaling_offset{1, 1, 1};
    KFbxVector4 parent_rotation_offset{0, 0, 0};

    bool has_rotation_space = false;
    KFbxLimitValues rotation_limits{};
    KFbxVector4 pre_rotation{0, 0, 0};
    KFbxVector4 post_rotation{0, 0, 0};
    int rotation_order = 0;
    double axis_length = 1.0;

    bool IsPresent() const { return node || !name.IsEmpty(); }
};

// What a parameter measures. Reading doesn't depend on it.
enum class ParameterKind { kSwitch, kPercentage, kTime, kLength, kAngle, kChoice, kNumber };

// Maps a parameter of older files onto the properties of a character.
struct KFbxCharacterParameterInfo {
    const char* name;
    ParameterKind kind;
    // Either may be null.
    const char* value_property = name;
    const char* mode_property = nullptr;
    // Of a vector value.
    int component = 0;
};

// Files store these numbers. Only a character or a control set can be made the input.
enum class CharacterInputType { kActor = 0, kCharacter = 1, kControlSet = 2, kNone = 4 };

// Maps the parts of a standard body onto the nodes of a skeleton. Each named part has a property such as
// "HipsLink" whose source is its node; the many parameter properties are found by name.
class KFbxCharacter : public KFbxConstraint, public CharacterLinkHolder {
    ZNT_OBJECT(KFbxCharacter)

    // Link groups. An index must lie below the group's count.

    static int GetLinkGroupCount(LinkGroup group);
    static int GetLinkGroupNodeId(LinkGroup group, int index);
    static const char* GetLinkName(LinkGroup group, int index);
    static int GetLinkVersion(LinkGroup group, int index);
    static std::optional<LinkPosition> FindLinkById(int id);
    // Searches the groups up to and including `last_group`.
    static std::optional<LinkPosition> FindLinkByName(TextView name,
                                                      LinkGroup last_group = LinkGroup::kRightFoot);
    // Null for an id without a name.
    static const char* GetCharacterNodeName(int id);

    // Parameters

    static int GetParameterInfoCount();
    // The index must lie below the count.
    static const KFbxCharacterParameterInfo& GetParameterInfo(int index);
    // Null for an unknown name.
    static const KFbxCharacterParameterInfo* FindParameterInfo(TextView name);

    // Links, by character node id. A node that is destroyed leaves its links without a node.

    // With `update_property` the node also becomes the only source of the link's property. False for an id
    // out of range.
    bool SetCharacterLink(int id, const KFbxCharacterLink& link, bool update_property = true);
    // False unless the link is present; `link` may be null.
    bool GetCharacterLink(int id, KFbxCharacterLink* link) const;

    KFbxControlSet& GetControlSet() { return control_set_; }
    const KFbxControlSet& GetControlSet() const { return control_set_; }

    // Does nothing unless the object is a character or a control-set plug, and the type says which.
    void SetInput(CharacterInputType type, KFbxObject* object);
    CharacterInputType GetInputType() const;
    KFbxObject* GetInputObject() const { return input_.GetSrcObject(); }

    // Copies the names, the input, the links that are present and most of the control set; no parameters.
    void Copy(const KFbxCharacter& other);
    // Only copies can be made.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    ConstraintType GetConstraintType() const override { return ConstraintType::kCharacter; }
    KString GetTypeName() const override { return "Character"; }
    KStringList GetTypeFlags() const override { return {"Character"}; }
    // A character or plug that becomes a source becomes the input. No source is accepted twice.
    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

protected:
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    void ClearLinkedNode(CharacterLinkKind kind, int index, int sub_index) noexcept override;
    void DeclareProperties();
    void PutNode(int id, KFbxNode* node);
    void AdoptInput(KFbxObject* source);
    void FollowLinkProperty(const KFbxPropertyHandle& property, KFbxNode* node);

    KFbxPropertyHandle input_, input_character_, input_control_set_;
    std::array<KFbxCharacterLink, kCharacterNodeCount> links_;
    std::array<KFbxPropertyHandle, kCharacterNodeCount> link_properties_;
    KFbxControlSet control_set_{*this};
};

}  // namespace zntkit
