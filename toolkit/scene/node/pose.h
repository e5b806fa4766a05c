#pragma once

#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"
#include "toolkit/object/object.h"

namespace zntkit {

class KFbxNode;

struct KFbxPoseInfo {
    KFbxGeneralMatrix matrix;
    bool is_local_matrix = false;
    KFbxNode* node = nullptr;
};

enum class PoseFilter { kAny, kBindPoses, kRestPoses };

// One matrix for each of a set of nodes: where they stood when a skin was bound, or where they rest. A node
// that is destroyed leaves every pose.
class KFbxPose : public KFbxObject {
    ZNT_OBJECT(KFbxPose)

    KFbxPose();

    // A new pose is a rest pose.
    void SetIsBindPose(bool bind_pose) { bind_pose_ = bind_pose; }
    bool IsBindPose() const { return bind_pose_; }
    KString GetTypeName() const override { return bind_pose_ ? "BindPose" : "RestPose"; }

    // The index of the node's entry; one that exists already is left as it is. -1 for a null node and, unless
    // the checks are skipped, for a matrix that IsValidBindPoseEntry rejects.
    int Add(KFbxNode* node, const KFbxGeneralMatrix& matrix, bool local_matrix = false,
            bool skip_checks = false);
    // Later entries move down.
    void Remove(int index);
    // -1 when the node has no entry.
    int Find(const KFbxNode* node) const;

    // An index out of range gives null, the identity, false or an empty name. Pointers and references are
    // good until an entry is added or removed.
    int GetCount() const { return static_cast<int>(index_of_.size()); }
    const KFbxPoseInfo* GetPoseInfo(int index) const;
    KFbxNode* GetNode(int index) const;
    const KFbxGeneralMatrix& GetMatrix(int index) const;
    bool IsLocalMatrix(int index) const;
    KName GetNodeName(int index) const;

    // False when the node has an entry with another matrix. `index` becomes that of its entry, or -1.
    bool IsValidEntry(const KFbxNode* node, const KFbxGeneralMatrix& matrix, int& index) const;
    // For a bind pose, the bind poses of all the manager's scenes must agree as well.
    bool IsValidBindPoseEntry(const KFbxNode* node, const KFbxGeneralMatrix& matrix, int& index) const;

    // Both append the scenes' poses that hold the node, and its index in each; false when they find none.
    static bool FindPosesContaining(PoseFilter filter, const KFbxScene* scene, const KFbxNode* node,
                                    std::vector<KFbxPose*>& poses, std::vector<int>& indices);
    static bool FindPosesContainingInManager(const KFbxManager& manager, const KFbxNode* node,
                                             std::vector<KFbxPose*>& poses, std::vector<int>& indices);

    // A clone is of the same kind and has no entries.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KError& GetError() { return error_; }

protected:
    void Destruct(bool recursive, bool dependents) override;

private:
    friend class KFbxNode;

    // Leaves a gap among the entries, so that destroying all the nodes of a large pose takes linear time.
    void DropEntry(const KFbxNode* node) noexcept;
    void CloseGaps() const noexcept;

    mutable HookVector<KFbxPoseInfo> entries_;
    mutable HookMap<const KFbxNode*, int> index_of_;
    bool bind_pose_ = false;
    KError error_;
};

}  // namespace zntkit
