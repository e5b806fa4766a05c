#pragma once

#include <span>
#include <vector>

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"
#include "toolkit/geometry/deformers/deformer.h"

namespace zntkit {

class KFbxNode;

enum class KFbxClusterLinkMode { kNormalize = 0, kAdditive = 1, kTotalOne = 2 };

// The matrix rebuilt from its translation, rotation and scaling, as a cluster hands its matrices out.
KFbxAffineMatrix WithoutShear(const KFbxAffineMatrix& matrix);

// Ties weighted control points to one link node, with the transforms recorded when they were bound.
class KFbxCluster : public KFbxSubDeformer {
    ZNT_OBJECT(KFbxCluster)

    // Exactly as they were set.
    struct Matrices {
        KFbxAffineMatrix transform;
        KFbxAffineMatrix link;
        KFbxAffineMatrix associate_model;
        KFbxAffineMatrix parent;
        bool has_parent = false;
    };

    KFbxPropertyHandle SrcModel;
    // Its source is the associate model.
    KFbxPropertyHandle SrcModelReference;

    KFbxSubDeformerType GetSubDeformerType() const override { return KFbxSubDeformerType::kCluster; }
    KString GetTypeName() const override { return "Cluster"; }
    KStringList GetTypeFlags() const override { return {"SubDeformer"}; }

    // An instance has no associate model.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxCluster& Copy(const KFbxCluster& other);
    // Back to the state of a new cluster.
    void Reset();

    KFbxClusterLinkMode GetLinkMode() const { return link_mode_; }
    void SetLinkMode(KFbxClusterLinkMode mode) { link_mode_ = mode; }

    // The link is the first node connected, so a second one doesn't replace it; a second associate model
    // does. Null is ignored.
    KFbxNode* GetLink() const;
    void SetLink(KFbxNode* node);
    KFbxNode* GetAssociateModel() const;
    void SetAssociateModel(KFbxNode* node);

    // The names that the nodes had when they were set, or by which a file refers to them.
    const KString& GetLinkName() const { return link_name_; }
    void SetLinkName(TextView name) { link_name_ = name; }
    const KString& GetAssociateModelName() const { return associate_model_name_; }
    void SetAssociateModelName(TextView name) { associate_model_name_ = name; }

    const KString& GetUserDataID() const { return user_data_id_; }
    const KString& GetUserData() const { return user_data_; }
    void SetUserData(TextView id, TextView data);

    // There is always one weight per index. Nothing ties the indices to a geometry: check them before use.

    // A negative index is ignored.
    void AddControlPointIndex(int index, double weight);
    // Replaces both lists. Missing weights are 0 and surplus ones are dropped.
    void AdoptControlPoints(HookVector<int> indices, HookVector<double> weights);
    int GetControlPointIndicesCount() const { return static_cast<int>(indices_.size()); }
    std::span<const int> GetControlPointIndices() const { return indices_; }
    std::span<const double> GetControlPointWeights() const { return weights_; }

    void SetTransformMatrix(const KFbxAffineMatrix& matrix) { matrices_.transform = matrix; }
    void SetTransformLinkMatrix(const KFbxAffineMatrix& matrix) { matrices_.link = matrix; }
    void SetTransformAssociateModelMatrix(const KFbxAffineMatrix& matrix) {
        matrices_.associate_model = matrix;
    }
    void SetTransformParentMatrix(const KFbxAffineMatrix& matrix);
    const Matrices& GetStoredMatrices() const { return matrices_; }

    // Rebuilt on every call from the stored matrix's translation, rotation and scaling, which drops any
    // shear.
    KFbxAffineMatrix GetTransformMatrix() const;
    KFbxAffineMatrix GetTransformLinkMatrix() const;
    KFbxAffineMatrix GetTransformAssociateModelMatrix() const;
    KFbxAffineMatrix GetTransformParentMatrix() const;

protected:
    bool ConstructProperties(bool force) override;

private:
    KFbxClusterLinkMode link_mode_ = KFbxClusterLinkMode::kAdditive;
    KString user_data_id_;
    KString user_data_;
    HookVector<int> indices_;
    HookVector<double> weights_;
    Matrices matrices_;
    KString link_name_;
    KString associate_model_name_;
};

}  // namespace zntkit
