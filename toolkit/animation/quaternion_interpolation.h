#pragma once

#include <optional>
#include <span>

#include "toolkit/core/math/vector.h"
#include "toolkit/core/time.h"

namespace zntkit {

class KFCurveNode;

// The angles of an Euler channel on the way through quaternions from one key of its X curve to the next, in
// the manner of that curve's tangents. Nothing where the curves themselves apply: on a key, outside the keys,
// on a constant segment, and without three components.
std::optional<KFbxDouble3> InterpolateThroughQuaternions(const KFCurveNode& channel, KTime time, int* hint);

// The three spans have one size.
void KFCurveNodeLerpArray(std::span<double> out, std::span<const double> a, std::span<const double> b,
                          double u);

}  // namespace zntkit
