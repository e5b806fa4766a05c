#pragma once

#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/deformer.h"

namespace zntkit {

// Binds control points to nodes. Its clusters are its source objects, and are destroyed with it.
class KFbxSkin : public KFbxDeformer {
    ZNT_OBJECT(KFbxSkin)

    KFbxDeformerType GetDeformerType() const override { return KFbxDeformerType::kSkin; }
    KString GetTypeName() const override { return "Skin"; }
    KStringList GetTypeFlags() const override { return {"Deformer"}; }

    // Only a copy gets clusters.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Takes the accuracy and adds copies of the other's clusters to those that this skin has.
    KFbxSkin& Copy(const KFbxSkin& other);

    double GetDeformAccuracy() const { return deform_accuracy_; }
    void SetDeformAccuracy(double accuracy) { deform_accuracy_ = accuracy; }

    int GetClusterCount() const { return GetSrcCount<KFbxCluster>(); }
    KFbxCluster* GetCluster(int index) const { return GetSrc<KFbxCluster>(index); }
    // The cluster, which lives on; null when it wasn't this skin's.
    KFbxCluster* RemoveCluster(KFbxCluster* cluster) {
        return DisconnectSrcObject(cluster) ? cluster : nullptr;
    }

private:
    double deform_accuracy_ = 50.0;
};

}  // namespace zntkit
