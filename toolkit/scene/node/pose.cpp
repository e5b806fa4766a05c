/*
 * Keeps a pose's nodes and matrices in a list, with a map from node to index beside it. Each entry
 * has a way back, since the node's extras list the poses that hold it, and adding, removing and
 * destroying update both sides. Removal leaves a gap in the list and takes the node out of the
 * map; the next lookup closes the gaps before it answers, so callers see indices without holes.
 * Searches by node walk the scenes' poses rather than the node's own list.
 */
#include "toolkit/scene/node/pose.h"

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/manager.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/transform_data.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {
    "Error",
    "This object is not a BindPose.",
    "The pRoot pointer is NULL.",
    "Not all the parents are stored in this BindPose.",
    "Not all the deformers are stored in this BindPose.",
    "Not all the deformers parents are stored in this BindPose.",
    "The relative matrices do not match.",
};

constexpr KFbxGeneralMatrix kIdentity{};

bool Passes(PoseFilter filter, const KFbxPose& pose) {
    return filter == PoseFilter::kAny ||
           filter == (pose.IsBindPose() ? PoseFilter::kBindPoses : PoseFilter::kRestPoses);
}

}  // namespace

KFbxPose::KFbxPose() : error_(kErrorMessages) {}

// Gaps are passed over, since their nodes have already let go of the pose. The extras of the
// others exist because Add made them.
void KFbxPose::Destruct(bool recursive, bool dependents) {
    for (const KFbxPoseInfo& entry : entries_) {
        if (entry.node) entry.node->data_.extras->poses.erase(this);
    }
    entries_.clear();
    index_of_.clear();
    KFbxObject::Destruct(recursive, dependents);
}

int KFbxPose::Add(KFbxNode* node, const KFbxGeneralMatrix& matrix, bool local_matrix, bool skip_checks) {
    if (!node) return -1;
    // Needed even when the checks are skipped: Find closes the gaps, and only then is GetCount,
    // the size of the map, also the end of the list. With five entries and two gaps the new index
    // would otherwise be 3 while the entry landed at 5.
    int index = Find(node);
    if (!skip_checks && !IsValidBindPoseEntry(node, matrix, index)) return -1;
    if (index >= 0) return index;

    // The entry is a gap until the pose and the node both know of it, in case memory runs out on the way.
    index = GetCount();
    entries_.push_back({matrix, local_matrix, nullptr});
    index_of_.emplace(node, index);
    // Covers a throw while the node's side is written. A throw from the emplace above needs no
    // undo, as the entry without a node is already a gap.
    ScopeExit undo([&] { DropEntry(node); });
    // A node in a pose has its extras, which hold the way back.
    node->data_.Edit(*node).poses.insert(this);
    undo.Dismiss();
    entries_.back().node = node;
    return index;
}

void KFbxPose::Remove(int index) {
    if (KFbxNode* node = GetNode(index)) {
        node->data_.extras->poses.erase(this);
        DropEntry(node);
    }
}

// The node must have an entry, as the search isn't checked. Other indices in the map stay right
// because nothing moves yet.
void KFbxPose::DropEntry(const KFbxNode* node) noexcept {
    const auto found = index_of_.find(node);
    entries_[found->second].node = nullptr;
    index_of_.erase(found);
}

// The sizes differ by the number of gaps, which makes the usual case one comparison. If the second
// of three nodes was dropped, the sizes are 3 and 2, and the third node's index goes from 2 to 1.
void KFbxPose::CloseGaps() const noexcept {
    if (entries_.size() == index_of_.size()) return;
    std::erase_if(entries_, [](const KFbxPoseInfo& entry) { return !entry.node; });
    for (int index = 0; index < GetCount(); ++index) {
        index_of_.find(entries_[index].node)->second = index;
    }
}

int KFbxPose::Find(const KFbxNode* node) const {
    CloseGaps();
    const auto found = index_of_.find(node);
    return found == index_of_.end() ? -1 : found->second;
}

const KFbxPoseInfo* KFbxPose::GetPoseInfo(int index) const {
    CloseGaps();
    return index >= 0 && index < GetCount() ? &entries_[index] : nullptr;
}

KFbxNode* KFbxPose::GetNode(int index) const {
    const KFbxPoseInfo* entry = GetPoseInfo(index);
    return entry ? entry->node : nullptr;
}

const KFbxGeneralMatrix& KFbxPose::GetMatrix(int index) const {
    const KFbxPoseInfo* entry = GetPoseInfo(index);
    return entry ? entry->matrix : kIdentity;
}

bool KFbxPose::IsLocalMatrix(int index) const {
    const KFbxPoseInfo* entry = GetPoseInfo(index);
    return entry && entry->is_local_matrix;
}

KName KFbxPose::GetNodeName(int index) const {
    KName name;
    if (const KFbxNode* node = GetNode(index)) {
        name.SetName(node->GetInitialName());
        name.SetCurrentName(node->GetName());
    }
    return name;
}

bool KFbxPose::IsValidEntry(const KFbxNode* node, const KFbxGeneralMatrix& matrix, int& index) const {
    index = Find(node);
    return index < 0 || KFbxGeneralMatrixEqual(GetMatrix(index), matrix);
}

bool KFbxPose::IsValidBindPoseEntry(const KFbxNode* node, const KFbxGeneralMatrix& matrix, int& index) const {
    if (!IsValidEntry(node, matrix, index)) return false;
    if (!bind_pose_ || !node) return true;
    const KFbxNodeTransformData::Extras* extras = node->data_.Find();
    if (!extras) return true;
    // The node's own list spares a walk through every scene. Rest poses and poses outside a scene
    // have no say. `other_index` keeps `index` that of this pose's entry.
    for (const KFbxPose* other : extras->poses) {
        int other_index = -1;
        const bool binding = other->IsBindPose() && other->GetScene();
        if (binding && !other->IsValidEntry(node, matrix, other_index)) return false;
    }
    return true;
}

bool KFbxPose::FindPosesContaining(PoseFilter filter, const KFbxScene* scene, const KFbxNode* node,
                                   std::vector<KFbxPose*>& poses, std::vector<int>& indices) {
    if (!scene) return false;
    bool found = false;
    for (KFbxPose* pose : scene->Sources<KFbxPose>()) {
        const int index = Passes(filter, *pose) ? pose->Find(node) : -1;
        if (index < 0) continue;
        poses.push_back(pose);
        indices.push_back(index);
        found = true;
    }
    return found;
}

bool KFbxPose::FindPosesContainingInManager(const KFbxManager& manager, const KFbxNode* node,
                                            std::vector<KFbxPose*>& poses, std::vector<int>& indices) {
    bool found = false;
    for (int i = 0; i < manager.GetSceneCount(); ++i) {
        // The search goes on after a hit, since the vectors collect the poses of all scenes.
        if (FindPosesContaining(PoseFilter::kAny, manager.GetScene(i), node, poses, indices)) found = true;
    }
    return found;
}

KFbxObject* KFbxPose::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxPose& clone) { clone.bind_pose_ = bind_pose_; });
}

}  // namespace zntkit
