/*
 * Holds back a take's root channel until GetKFCurveNode first asks for it; copying clones the
 * other take's root only if that was made.
 */
#include "toolkit/animation/take_node.h"

#include "toolkit/animation/curve_node.h"

namespace zntkit {

KFbxTakeNode::KFbxTakeNode(std::string_view name) : name_(name) {}

KFbxTakeNode::KFbxTakeNode(const KFbxTakeNode& other, std::string_view name)
    : name_(name), root_(other.root_ ? other.root_->CloneWithCurves() : nullptr) {}

// Defined here because destroying the root needs the complete KFCurveNode, which the header only
// declares.
KFbxTakeNode::~KFbxTakeNode() = default;

KFCurveNode* KFbxTakeNode::GetKFCurveNode() {
    if (!root_) root_ = KFCurveNodeCreate(kRootChannelName);
    return root_.get();
}

}  // namespace zntkit
