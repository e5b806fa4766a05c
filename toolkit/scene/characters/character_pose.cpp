/*
 * Builds, copies and takes down the small scene behind a pose. Construct makes the scene and puts
 * one character into it. Copy then runs in a fixed order, first the node tree and then the
 * character, because links, effectors and auxiliary nodes are matched by looking up names in the
 * tree that was just copied. The accessors return null once the scene is gone, and Copy checks for
 * that before it touches any nodes.
 */
#include "toolkit/scene/characters/character_pose.h"

#include <utility>
#include <vector>

#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

constexpr char kPoseCharacterName[] = "PoseCharacter";

// Walks the tree with an explicit stack, so its depth doesn't burden the call stack. The top
// itself isn't cloned; only what lies below it is added to the given top.
void CopyNodeTree(const KFbxNode& original_top, KFbxNode& top) {
    // Each original that is still to be copied, with the parent of its copy.
    std::vector<std::pair<const KFbxNode*, KFbxNode*>> pending;
    const auto add_children = [&pending](const KFbxNode& original, KFbxNode& copy) {
        // Pushed from last to first because the stack reverses them: children A, B, C go in as C,
        // B, A and are added to the copy as A, B, C.
        for (int child = original.GetChildCount() - 1; child >= 0; --child) {
            pending.emplace_back(original.GetChild(child), &copy);
        }
    };
    add_children(original_top, top);
    while (!pending.empty()) {
        // Taken by value, since pop_back destroys the element that a reference would point to.
        const auto [original, parent] = pending.back();
        pending.pop_back();
        KFbxNode* copy = original->TypedClone(nullptr, CloneType::kCopy);
        // If a node can't be cloned or attached, its children are never queued, so its whole
        // branch is left out.
        if (copy && parent->AddChild(copy)) add_children(*original, *copy);
    }
}

KFbxNode* FindNamesake(const KFbxNode& root, const KFbxNode* node) {
    return node ? root.FindChild(node->GetNameString()) : nullptr;
}

void CopyLinks(const KFbxCharacter& original, KFbxCharacter& copy, const KFbxNode& root) {
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        KFbxCharacterLink link;
        if (!original.GetCharacterLink(id, &link)) continue;
        link.node = FindNamesake(root, link.node);
        link.name.Clear();
        // With the name cleared, a link can only be present through its node. One without a
        // namesake below the root is therefore dropped.
        if (link.node) copy.SetCharacterLink(id, link);
    }
}

void CopyParameters(const KFbxCharacter& original, KFbxCharacter& copy) {
    for (int row = 0; row < KFbxCharacter::GetParameterInfoCount(); ++row) {
        const KFbxCharacterParameterInfo& info = KFbxCharacter::GetParameterInfo(row);
        for (const char* name : {info.value_property, info.mode_property}) {
            if (name) copy.RootProperty.FindChild(name).CopyValue(original.RootProperty.FindChild(name));
        }
    }
}

void CopyControlSet(const KFbxControlSet& original, KFbxControlSet& copy, const KFbxNode& root) {
    copy.SetType(original.GetType());
    copy.SetLockTransform(original.GetLockTransform());
    copy.SetLock3DPick(original.GetLock3DPick());
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        // Unlike a character link, this one is set with its name even when no namesake is found.
        if (KFbxControlSetLink link; original.GetControlSetLink(id, &link))
            copy.SetControlSetLink(id, {FindNamesake(root, link.node), link.name});
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        if (KFbxControlSetEffector effector; original.GetEffector(id, &effector)) {
            effector.node = FindNamesake(root, effector.node);
            // SetEffector would blank the entry if given no node, so the copy's existing values
            // are left alone instead.
            if (effector.node) copy.SetEffector(id, effector);
        }
        if (KFbxNode* node = nullptr; original.GetEffectorAux(id, &node, 1)) {
            if (KFbxNode* namesake = FindNamesake(root, node)) copy.SetEffectorAux(id, namesake, 1);
        }
    }
}

void CopyCharacter(const KFbxCharacter& original, KFbxCharacter& copy, const KFbxNode& root) {
    // The input isn't looked up by name: both characters end up with the same input object.
    copy.SetInput(original.GetInputType(), original.GetInputObject());
    CopyLinks(original, copy, root);
    CopyParameters(original, copy);
    CopyControlSet(original.GetControlSet(), copy.GetControlSet(), root);
}

}  // namespace

void KFbxCharacterPose::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    scene_ = KFbxScene::Create(GetManager(), "");
    scene_->Clear();
    // Created after the clearing, so that GetCharacter finds it at index 0.
    scene_->CreateCharacter(kPoseCharacterName);
}

void KFbxCharacterPose::Destruct(bool recursive, bool dependents) {
    if (scene_) scene_->Destroy();
    KFbxObject::Destruct(recursive, dependents);
}

KFbxScene* KFbxCharacterPose::GetPoseScene() const {
    return scene_.Get();
}

KFbxNode* KFbxCharacterPose::GetRootNode() const {
    return scene_ ? scene_->GetRootNode() : nullptr;
}

KFbxCharacter* KFbxCharacterPose::GetCharacter() const {
    return scene_ ? scene_->GetCharacter(0) : nullptr;
}

KFbxCharacterPose& KFbxCharacterPose::Copy(const KFbxCharacterPose& other) {
    if (&other == this) return *this;
    CopyBase(other);
    if (!GetRootNode() || !other.GetRootNode()) return *this;
    CopyNodeTree(*other.GetRootNode(), *GetRootNode());
    // Either scene may lack a character, in which case only the nodes are copied.
    if (GetCharacter() && other.GetCharacter())
        CopyCharacter(*other.GetCharacter(), *GetCharacter(), *GetRootNode());
    return *this;
}

KFbxObject* KFbxCharacterPose::Clone(KFbxObject* container, CloneType type) const {
    if (type != CloneType::kCopy) return nullptr;
    return CloneObject(*this, container, type, [this](KFbxCharacterPose& clone) { clone.Copy(*this); });
}

}  // namespace zntkit
