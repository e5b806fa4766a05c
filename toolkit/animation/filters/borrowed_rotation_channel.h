#pragma once

#include <memory>
#include <span>

#include "toolkit/animation/curve_node.h"

namespace zntkit {

// An Euler rotation channel around three curves that stay their owner's.
class BorrowedRotationChannel {
public:
    BorrowedRotationChannel(std::span<KFCurve* const, 3> curves, KgeRotationOrder order);
    ~BorrowedRotationChannel();

    KFCurveNode& GetNode() const { return *node_; }

private:
    const std::unique_ptr<KFCurveNode> node_;
};

}  // namespace zntkit
