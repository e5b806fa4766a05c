/*
 * Sets up, clears and copies a scene, and searches its members and its node tree. Members are
 * sources connected to the scene's root property, and the root node is held besides by a weak
 * reference that can become null. The name indexes take in new members at lookup, so the scene
 * passes only disconnections and renames on to them. Light, camera and time settings are plain
 * fields, but the global settings are a member object, so clearing destroys and recreates them.
 */
#include "toolkit/scene/document/scene.h"

#include "toolkit/scene/attributes/node_attribute.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {
namespace {

constexpr char kRootNodeName[] = "RootNode";
constexpr char kGlobalSettingsName[] = "GlobalSettings";

bool HasAttributeOfType(const KFbxNode& node, AttributeType type) {
    for (const KFbxNodeAttribute* attribute : node.Sources<KFbxNodeAttribute>()) {
        if (attribute->GetAttributeType() == type) return true;
    }
    return false;
}

// Picks the topmost skeleton node of a chain: with a plain node above a hip above a knee, the hip
// can qualify but the knee cannot, as its parent has a skeleton. A node without a parent never
// qualifies.
bool NeedsInheritFix(const KFbxNode& node) {
    if (!node.GetLegacyInheritFlag() || !node.GetSkeleton()) return false;
    const KFbxNode* parent = node.GetParent();
    return node.GetTransformationInheritType() == TransformInheritType::kRrs && parent &&
           !parent->GetSkeleton();
}

}  // namespace

void KFbxScene::Construct(const KFbxObject* source) {
    KFbxDocument::Construct(source);
    root_node_ = KFbxNode::CreateInScene(this, kRootNodeName);
    KFbxGlobalSettings::CreateInScene(this, kGlobalSettingsName);
    // The global settings must exist by now, because CopySettings passes over them unless both
    // scenes have them.
    if (const auto* original = KFbxObjectCast<KFbxScene>(source)) CopySettings(*original);
}

void KFbxScene::Destruct(bool recursive, bool dependents) {
    camera_settings_.DestroyProducerCameras();
    keyed_sets_.clear();
    ClearTakes();
    // Every member goes with the scene in its turn, so none needs to take its children along.
    KFbxDocument::Destruct(false, dependents && !recursive);
}

KFbxObject* KFbxScene::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, "", container, type, [&](KFbxScene& clone) {
        if (type != CloneType::kCopy) return;
        clone.CopySettings(*this);
        // This copies the pointers, not the sets. Both scenes then see a change to a set they
        // share, while a set added later belongs to one scene alone.
        clone.keyed_sets_ = keyed_sets_;
    });
}

void KFbxScene::CopySettings(const KFbxScene& other) {
    light_settings_ = other.light_settings_;
    camera_settings_ = other.camera_settings_;
    time_settings_ = other.time_settings_;
    if (GetGlobalSettings() && other.GetGlobalSettings())
        GetGlobalSettings()->Copy(*other.GetGlobalSettings());
}

KFbxNode* KFbxScene::GetRootNode() const {
    return root_node_.Get();
}

KFbxGlobalSettings* KFbxScene::GetGlobalSettings() const {
    return GetSrc<KFbxGlobalSettings>();
}

void KFbxScene::DestroyMembersExceptRoot() {
    // The index stays put after a destruction, since the later members move down into the gap. It
    // advances only past what is kept: the root, a member already being destroyed, or a source
    // that is no object's root property.
    for (int index = 0; index < RootProperty.GetSrcCount();) {
        const KFbxPropertyHandle source = RootProperty.GetSrc(nullptr, index);
        KFbxObject* member = source.IsRoot() ? source.GetOwner() : nullptr;
        if (member && member != GetRootNode() && !member->IsBeingDestroyed()) {
            member->Destroy(true, true);
        } else {
            ++index;
        }
    }
}

void KFbxScene::Clear() {
    camera_settings_.DestroyProducerCameras();
    camera_settings_.RestoreDefaultSettings();
    light_settings_.RestoreDefaultSettings();
    time_settings_.RestoreDefaultSettings();
    ClearTakes();
    DestroyMembersExceptRoot();
    KFbxDocument::Clear();

    // A file can make the root a member of a second scene, which takes it along.
    if (!root_node_) root_node_ = KFbxNode::Create(GetManager(), kRootNodeName);
    // The root must be a member whatever the base class's Clear did to its connections. One
    // created just above was given the manager, not the scene, and is connected here too.
    AddSourceObject(GetRootNode());
    // Going from the last take node down keeps the remaining indices valid. With three take nodes,
    // 2 and then 1 are removed, and 0 stays.
    for (int take = root_node_->GetTakeNodeCount() - 1; take > 0; --take) {
        root_node_->RemoveTakeNode(take);
    }
    // The former global settings went with the other members, so this has to follow their
    // destruction.
    KFbxGlobalSettings::CreateInScene(this, kGlobalSettingsName);
}

KFbxNode* KFbxScene::FindNodeByName(TextView name) const {
    return KFbxObjectCast<KFbxNode>(node_names_.Find(*this, name));
}

std::array<MemberNameIndex*, 4> KFbxScene::GetNameIndexes() {
    return {&node_names_, &material_names_, &texture_names_, &generic_node_names_};
}

bool KFbxScene::ConnectNotify(const KFbxConnectionNotify& notify) {
    if (notify.state == KFbxConnectionNotify::State::kDisconnected && *notify.destination == RootProperty &&
        notify.source->IsRoot() && notify.source->GetOwner()) {
        // Every index can be told, because an index ignores a member that it has not entered.
        for (MemberNameIndex* index : GetNameIndexes()) {
            index->OnLeft(*notify.source->GetOwner());
        }
    }
    return KFbxDocument::ConnectNotify(notify);
}

void KFbxScene::SourceRenamed(const KFbxObject& source) {
    for (MemberNameIndex* index : GetNameIndexes()) {
        index->OnRenamed(source);
    }
}

int KFbxScene::CreateCharacter(const char* name) {
    KFbxCharacter::CreateInScene(this, name);
    // A new member joins after the others of its class, so its index is the count less one.
    return GetCharacterCount() - 1;
}

int KFbxScene::CreateControlSetPlug(const char* name) {
    KFbxControlSetPlug::CreateInScene(this, name);
    return GetControlSetPlugCount() - 1;
}

int KFbxScene::CreateCharacterPose(const char* name) {
    KFbxCharacterPose::CreateInScene(this, name);
    return GetCharacterPoseCount() - 1;
}

void KFbxScene::DestroyCharacterPose(int index) {
    if (KFbxObject* pose = RootProperty.GetSrcObjectByClass(BuiltInClass::KFbxCharacterPose, index))
        pose->Destroy();
}

void KFbxScene::FillNodeArrayByAttributeType(std::vector<KFbxNode*>& nodes, AttributeType type,
                                             bool recursive) const {
    nodes.clear();
    const auto consider = [&](KFbxNode* node) {
        if (HasAttributeOfType(*node, type)) nodes.push_back(node);
    };
    if (!recursive) {
        for (KFbxNode* node : Sources<KFbxNode>()) {
            consider(node);
        }
    } else if (KFbxNode* root = GetRootNode()) {
        // The walk yields only descendants, so the root is considered separately, ahead of them.
        consider(root);
        for (DescendantWalk walk(*root); KFbxNode* node = walk.Next();) {
            consider(node);
        }
    }
}

void KFbxScene::FixInheritType(KFbxNode* top) {
    if (!top) return;
    for (DescendantWalk walk(*top); KFbxNode* node = walk.Next();) {
        // The test looks at the parent's skeleton and not at its inherit type, so changing one
        // node does not affect the outcome for its children.
        if (NeedsInheritFix(*node)) node->SetInheritType(TransformInheritType::kRSrs);
    }
}

TimeWarpSet& KFbxScene::AddKeyedSet(TextView key) {
    // Each set is allocated on its own, so the reference stays valid when the vector grows.
    return *keyed_sets_.emplace_back(key, std::make_shared<TimeWarpSet>()).second;
}

TimeWarpSet* KFbxScene::FindKeyedSet(TextView key) const {
    for (const auto& [stored_key, set] : keyed_sets_) {
        if (stored_key == key) return set.get();
    }
    return nullptr;
}

}  // namespace zntkit
