#pragma once

#include "toolkit/core/time.h"

namespace zntkit {

class KFCurveNode;

// Applies the filter that KFCurveGetRotationFilterChoice names to every Euler rotation channel of the tree.
void KFCurveApplyRotationFilter(KFCurveNode& node, KTime start = KTime::MinusInfinite(),
                                KTime stop = KTime::Infinite());

}  // namespace zntkit
