#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Gives each of several curves a key wherever one of them has one, with the value that it had there.
class KFCurveFilterKeySync : public TypedCurveFilter<KPlugTypeId::kCurveFilterKeySync> {
public:
    enum class Code { kNoKey, kLeftUnchanged, kMultipleKeyCount, kUnsynchedKeys, kTooManyCurves };

    static constexpr int kMaxCurves = 20;

    KFCurveFilterKeySync();

    // A single curve is always declined. A node stands for the curves that its own children have. When there
    // is a need, the message says which.
    bool NeedApply(KFCurve& curve) override;
    bool NeedApply(std::span<KFCurve* const> curves) override;
    bool NeedApply(KFCurveNode& node, bool recursive) override;
    bool Apply(KFCurve& curve) override;
    bool Apply(std::span<KFCurve* const> curves) override;
    bool Apply(KFCurveNode& node, bool recursive) override;
};

// Runs that filter over the span if there is a need.
void KFCurveSynchronizeKeys(std::span<KFCurve* const> curves, KTimeSpan span);

}  // namespace zntkit
