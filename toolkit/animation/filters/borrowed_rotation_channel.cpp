/*
 * Lends three loose curves to a temporary rotation node, so that code written for nodes can work
 * on them. The constructor builds the whole node before it hands the curves over, and the
 * destructor takes them out again.
 */
#include "toolkit/animation/filters/borrowed_rotation_channel.h"

#include <tuple>

#include "toolkit/animation/transform_channels.h"

namespace zntkit {
namespace {

std::unique_ptr<KFCurveNode> MakeRotationChannel() {
    const TransformChannelNames& rotation = *TransformChannelOfType(&KDataTypeLclRotation);
    return KFCurveNodeCreate(rotation.channel, nullptr, rotation.layer_type);
}

}  // namespace

BorrowedRotationChannel::BorrowedRotationChannel(std::span<KFCurve* const, 3> curves, KgeRotationOrder order)
    : node_(MakeRotationChannel()) {
    node_->SetRotationOrder(order);
    for (const char* name : kComponentChannelNames) {
        node_->Add(KFCurveNodeCreate(name));
    }
    // Only now that nothing can throw, since the node would take the curves with it.
    for (int i = 0; i < 3; ++i) {
        node_->Get(i)->ReplaceCurve(std::unique_ptr<KFCurve>(curves[i]));
    }
}

BorrowedRotationChannel::~BorrowedRotationChannel() {
    for (const auto& component : node_->GetChildren()) {
        // Releasing the pointer gives up ownership without deleting; otherwise the caller's curves
        // would die with the node.
        std::ignore = component->SetCurve(nullptr).release();
    }
}

}  // namespace zntkit
