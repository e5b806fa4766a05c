#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Unrolls an Euler rotation and, between keys that still lie far apart, adds keys along the shortest turn, so
// that interpolating the angles follows it. Every key after the first becomes cubic with an auto tangent.
class KFCurveFilterGimbleKiller : public TypedCurveFilter<KPlugTypeId::kCurveFilterGimbleKiller> {
public:
    enum class Code { kNoKey, kLeftUnchanged, kNotThreeCurves, kNotRotationNode };

    KFCurveFilterGimbleKiller();

    // Always declines.
    bool Apply(KFCurve& curve) override;
    // X, Y and Z, turning in that order.
    bool Apply(std::span<KFCurve* const> curves) override;
    // The node must be the rotation channel itself, with curves on "X", "Y" and "Z".
    bool Apply(KFCurveNode& node, bool recursive) override;
};

}  // namespace zntkit
