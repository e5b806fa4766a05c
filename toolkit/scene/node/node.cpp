// A node as an object: its life cycle, its plain state, copying and cloning.
#include "toolkit/scene/node/node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/only_source.h"
#include "toolkit/scene/node/pose.h"
#include "toolkit/scene/node/transform_data.h"

namespace zntkit {
namespace {

// Builds and tears down a node, keeps its plain settings, and copies it into another. Less common
// state, such as target rotations, child names, character links and poses, sits in the block
// behind data_.extras, which may be absent: writers reach it through data_.Edit, and readers
// answer a default without it. Copy goes through the setters, and their order matters because
// replacing the attributes resets other settings. The messages below stand in the order of
// KFbxNode::Error, so both must change together.
constexpr const char* kErrorMessages[] = {
    "Take node error",
    "Node name clash",
    "Material name clash",
    "Texture name clash",
    "Target node is not a child of this object",
    "Operation with a target of the entity would generate a cyclic graph",
    "Index out of range",
    "Attribute not connected",
};

// Pairs properties by name, not by position. Clone needs this for instances, since Copy leaves
// most property values behind.
void CopyValuesByName(const KFbxPropertyHandle& root, const KFbxPropertyHandle& source_root) {
    for (KFbxPropertyHandle property = source_root.GetFirstDescendant(); property.IsValid();
         property = source_root.GetNextDescendant(property)) {
        root.FindChild(property.GetName()).CopyValue(property);
    }
}

// Bit for bit, so that a stored negative zero still reads back as one.
bool IsZeroBits(const KFbxVector4& v) {
    // The fourth component counts too: (0, 0, 0, 1) is not zero, so the setters below store it.
    return std::bit_cast<std::uint64_t>(v.x) == 0 && std::bit_cast<std::uint64_t>(v.y) == 0 &&
           std::bit_cast<std::uint64_t>(v.z) == 0 && std::bit_cast<std::uint64_t>(v.w) == 0;
}

bool WidenByOwnAnimation(KFbxNode& node, KTime& start, KTime& stop) {
    // The qualified call bypasses the virtual override in KFbxNode, which would come back here
    // through GetNodeAnimationInterval and never end.
    const bool node_animated = node.KFbxTakeNodeContainer::GetAnimationInterval(start, stop);
    KFbxNodeAttribute* attribute = node.GetNodeAttribute();
    // Asked even when the node itself is animated, because the call also widens the span. Folding
    // it into the return's || would lose the attribute's keys.
    const bool attribute_animated = attribute && attribute->GetAnimationInterval(start, stop);
    return node_animated || attribute_animated;
}

}  // namespace

KFbxNode::KFbxNode() : error_(kErrorMessages) {}

KFbxNode::~KFbxNode() = default;

void KFbxNode::Construct(const KFbxObject* source) {
    SetErrorObject(&error_);
    KFbxTakeNodeContainer::Construct(source);
    // A node made from a source skips this, so the default doesn't overwrite what it takes from
    // there.
    if (!source) SetVisibility(true);
}

void KFbxNode::Destruct(bool recursive, bool dependents) {
    if (KFbxNodeTransformData::Extras* extras = data_.extras.get()) {
        // The list is emptied before any character is told. If ClearLinkedNode calls back into
        // RemoveCharacterLink, it finds no entry instead of erasing from the list being walked.
        for (const KFbxNodeCharacterLink& link : std::exchange(extras->character_links, {})) {
            if (link.character) link.character->ClearLinkedNode(link.kind, link.index, link.sub_index);
        }
        // This loop walks the live list, so DropEntry must not change extras->poses.
        for (KFbxPose* pose : extras->poses) {
            pose->DropEntry(this);
        }
        extras->poses.clear();
    }
    KFbxTakeNodeContainer::Destruct(recursive, dependents);
}

void KFbxNode::SetTarget(KFbxNode* target) {
    // GetTarget reads just the first source of the property, so a new target has to replace the
    // old one, not join it.
    SetOnlySource(LookAtProperty, target);
}

void KFbxNode::SetTargetUp(KFbxNode* target) {
    SetOnlySource(UpVectorProperty, target);
}

void KFbxNode::SetPostTargetRotation(const KFbxVector4& angles) {
    // A zero rotation doesn't create the extras block, but once the block exists zero must be
    // written too, or an earlier angle would survive.
    if (data_.extras || !IsZeroBits(angles)) data_.Edit(*this).post_target_rotation = angles;
}

KFbxVector4 KFbxNode::GetPostTargetRotation() const {
    return data_.extras ? data_.extras->post_target_rotation : KFbxVector4();
}

void KFbxNode::SetUpTargetRotation(const KFbxVector4& angles) {
    if (data_.extras || !IsZeroBits(angles)) data_.Edit(*this).up_target_rotation = angles;
}

KFbxVector4 KFbxNode::GetUpTargetRotation() const {
    return data_.extras ? data_.extras->up_target_rotation : KFbxVector4();
}

void KFbxNode::SetVisibility(bool visible) {
    Visibility.Set(visible ? 1.0 : 0.0);
    Show.Set(visible);
}

void KFbxNode::SetShadingMode(ShadingMode mode) {
    shading_mode_ = mode;
}

ShadingMode KFbxNode::GetShadingMode() const {
    return shading_mode_;
}

void KFbxNode::SetMultiLayer(bool multi_layer) {
    multi_layer_ = multi_layer;
}

bool KFbxNode::GetMultiLayer() const {
    return multi_layer_;
}

void KFbxNode::SetMultiTake(int multi_take) {
    multi_take_ = multi_take;
}

int KFbxNode::GetMultiTake() const {
    return multi_take_;
}

bool KFbxNode::GetAnimationInterval(KTime& start, KTime& stop) {
    // Collecting into an empty span first leaves the caller's values alone when there are no keys.
    // Otherwise the two are joined: a caller's 10 to 20 and keys from 5 to 12 give 5 to 20.
    KTimeSpan keys = KTimeSpan::Empty();
    if (!GetNodeAnimationInterval(keys.start, keys.stop)) return false;
    start = std::min(start, keys.start);
    stop = std::max(stop, keys.stop);
    return true;
}

bool KFbxNode::GetNodeAnimationInterval(KTime& start, KTime& stop) {
    bool animated = WidenByOwnAnimation(*this, start, stop);
    for (DescendantWalk walk(*this); KFbxNode* node = walk.Next();) {
        // The call must run for each node, even once animated is true, because it widens the span
        // as well as answering.
        if (WidenByOwnAnimation(*node, start, stop)) animated = true;
    }
    return animated;
}

void KFbxNode::AddChildName(TextView name) {
    data_.Edit(*this).child_names.emplace_back(name);
}

int KFbxNode::GetChildNameCount() const {
    return data_.extras ? static_cast<int>(data_.extras->child_names.size()) : 0;
}

const char* KFbxNode::GetChildName(int index) const {
    // The range check also guards the pointer: without extras the count is 0, so no index passes
    // and the block isn't touched.
    return index >= 0 && index < GetChildNameCount() ? data_.extras->child_names[index].CStr() : "";
}

void KFbxNode::AddCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index,
                                int sub_index) {
    // Duplicates are not filtered out. Linking the same slot twice takes two removals.
    data_.Edit(*this).character_links.push_back({character, kind, index, sub_index});
}

int KFbxNode::FindCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index,
                                int sub_index) const {
    if (!character || !data_.extras) return -1;
    const auto& links = data_.extras->character_links;
    const auto found =
        std::find(links.begin(), links.end(), KFbxNodeCharacterLink{character, kind, index, sub_index});
    return found == links.end() ? -1 : static_cast<int>(found - links.begin());
}

int KFbxNode::RemoveCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index,
                                  int sub_index) {
    const int position = FindCharacterLink(character, kind, index, sub_index);
    // A position of 0 or more proves that extras exists, since the search answers -1 without it.
    // Erasing moves later links down by one, so positions found earlier go stale.
    if (position >= 0) data_.extras->character_links.erase(data_.extras->character_links.begin() + position);
    return position;
}

KFbxObject* KFbxNode::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxNode& clone) {
        // Runs before Copy, so that the settings Copy makes have the last word.
        if (type == CloneType::kInstance) CopyValuesByName(clone.RootProperty, RootProperty);
        clone.Copy(*this, false);
    });
}

void KFbxNode::Copy(const KFbxNode& other, bool copy_attributes) {
    // Copying a node into itself would otherwise destroy its attributes before they could be
    // cloned.
    if (&other == this) return;
    SetTarget(other.GetTarget());
    SetPostTargetRotation(other.GetPostTargetRotation());
    SetUpTargetRotation(other.GetUpTargetRotation());
    // Must precede SetMultiLayer and SetMultiTake: dropping the attributes goes through
    // SetNodeAttribute, which resets them to false and 1. A source with a multi-take of 0 would
    // otherwise end up as 1 here.
    ReplaceAttributesByClones(other, copy_attributes);
    SetVisibility(other.GetVisibility());
    SetShadingMode(other.GetShadingMode());
    SetMultiLayer(other.GetMultiLayer());
    SetMultiTake(other.GetMultiTake());
    SetCullingMode(other.GetCullingMode());
    CopyTransformData(other);
    KFbxTakeNodeContainer::Copy(other);
}

KString KFbxNode::GetTypeName() const {
    const KFbxNodeAttribute* attribute = GetNodeAttribute();
    return attribute ? attribute->GetTypeName() : "Null";
}

KStringList KFbxNode::GetTypeFlags() const {
    const KFbxNodeAttribute* attribute = GetNodeAttribute();
    return attribute ? attribute->GetTypeFlags() : KStringList{"Null"};
}

int KFbxNode::GetUpdateId(UpdateIdKind kind) const {
    if (kind != UpdateIdKind::kWithAncestors) return GetUpdateId();
    // Summed unsigned, so that overflow wraps instead of being undefined. Ids 3, 5 and 2 from the
    // node up to the root give 10; a large sum can come out negative.
    std::uint32_t sum = 0;
    for (const KFbxNode* node = this; node; node = node->GetParent()) {
        sum += static_cast<std::uint32_t>(node->GetUpdateId());
    }
    return static_cast<int>(sum);
}

}  // namespace zntkit
