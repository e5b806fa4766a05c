#include "toolkit/geometry/deformers/cluster.h"

#include <utility>

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {

KFbxAffineMatrix WithoutShear(const KFbxAffineMatrix& matrix) {
    return {matrix.GetT(), matrix.GetR(), matrix.GetS()};
}

bool KFbxCluster::ConstructProperties(bool force) {
    KFbxSubDeformer::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(SrcModel, "SrcModel", DataType::kObject);
    setup.Declare(SrcModelReference, "SrcModelReference", DataType::kObject);
    return true;
}

KFbxObject* KFbxCluster::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxCluster& clone) {
        clone.Copy(*this);
        if (type == CloneType::kInstance) clone.SrcModelReference.DisconnectAllSrcObjects();
    });
}

KFbxCluster& KFbxCluster::Copy(const KFbxCluster& other) {
    if (&other == this) return *this;
    Reset();
    SetLink(other.GetLink());
    SetAssociateModel(other.GetAssociateModel());
    SetUserData(other.user_data_id_, other.user_data_);
    link_mode_ = other.link_mode_;
    matrices_ = other.matrices_;
    AdoptControlPoints(other.indices_, other.weights_);
    return *this;
}

void KFbxCluster::Reset() {
    SetUserData("", "");
    link_mode_ = KFbxClusterLinkMode::kAdditive;
    matrices_ = {};
    AdoptControlPoints({}, {});
    link_name_.Clear();
    associate_model_name_.Clear();
    DisconnectSrcObject(GetLink());
    SrcModelReference.DisconnectSrcObject(GetAssociateModel());
}

KFbxNode* KFbxCluster::GetLink() const {
    return GetSrc<KFbxNode>();
}

void KFbxCluster::SetLink(KFbxNode* node) {
    if (!node) return;
    ConnectSrcObject(node);
    link_name_ = node->GetName();
}

KFbxNode* KFbxCluster::GetAssociateModel() const {
    return SourcesOf<KFbxNode>(SrcModelReference)[0];
}

void KFbxCluster::SetAssociateModel(KFbxNode* node) {
    if (!node || !SrcModelReference.IsValid()) return;
    SrcModelReference.DisconnectSrcObject(GetAssociateModel());
    SrcModelReference.ConnectSrcObject(node);
    associate_model_name_ = node->GetName();
}

void KFbxCluster::SetUserData(TextView id, TextView data) {
    user_data_id_ = id;
    user_data_ = data;
}

void KFbxCluster::AddControlPointIndex(int index, double weight) {
    if (index < 0) return;
    indices_.push_back(index);
    ScopeExit keep_in_step([this] { indices_.pop_back(); });
    weights_.push_back(weight);
    keep_in_step.Dismiss();
}

void KFbxCluster::AdoptControlPoints(HookVector<int> indices, HookVector<double> weights) {
    weights.resize(indices.size());
    indices_ = std::move(indices);
    weights_ = std::move(weights);
}

void KFbxCluster::SetTransformParentMatrix(const KFbxAffineMatrix& matrix) {
    matrices_.parent = matrix;
    matrices_.has_parent = true;
}

KFbxAffineMatrix KFbxCluster::GetTransformMatrix() const {
    return WithoutShear(matrices_.transform);
}

KFbxAffineMatrix KFbxCluster::GetTransformLinkMatrix() const {
    return WithoutShear(matrices_.link);
}

KFbxAffineMatrix KFbxCluster::GetTransformAssociateModelMatrix() const {
    return WithoutShear(matrices_.associate_model);
}

KFbxAffineMatrix KFbxCluster::GetTransformParentMatrix() const {
    return WithoutShear(matrices_.parent);
}

}  // namespace zntkit
