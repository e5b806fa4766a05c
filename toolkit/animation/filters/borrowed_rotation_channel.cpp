#include "toolkit/animation/filters/borrowed_rotation_channel.h"

#include <tuple>

namespace zntkit {

BorrowedRotationChannel::BorrowedRotationChannel(std::span<KFCurve* const, 3> curves, KgeRotationOrder order)
    : node_(KFCurveNodeCreate("R", nullptr, KFCurveNodeLayerType::kEulerRotation)) {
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
        std::ignore = component->SetCurve(nullptr).release();
    }
}

}  // namespace zntkit
