#pragma once

#include "toolkit/animation/filters/filter.h"
#include "toolkit/animation/layers.h"

namespace zntkit {

// Gives the three curves of an Euler rotation keys at the same times, and rewrites each triple as the
// equivalent one that is nearest the triple before it.
class KFCurveFilterUnroll : public TypedCurveFilter<KPlugTypeId::kCurveFilterUnroll> {
public:
    enum class Code { kNoKey, kLeftUnchanged, kNeedRotationNode, kUnexpected };

    KFCurveFilterUnroll();

    // With the test on, a triple is passed over as a reference when the square of the true turn that leads to
    // it, divided by the square of the change in the angles, is below the threshold.
    void SetQualityTest(bool on) { options_.quality_test = on; }
    void SetQualityThreshold(double threshold) { options_.quality_threshold = threshold; }

    // Always declines.
    bool Apply(KFCurve& curve) override;
    // X, Y and Z, in the rotation order of the channel that was filtered last.
    bool Apply(std::span<KFCurve* const> curves) override;
    // The node must be the rotation channel itself.
    bool Apply(KFCurveNode& node, bool recursive) override;
    void Reset() override;

private:
    struct Options {
        double quality_threshold = KFCurveGetUnrollDefaultValue();
        bool quality_test = KFCurveGetUnrollDefaultFlag();
        KgeRotationOrder order = KgeRotationOrder::kXYZ;
    };

    void UnrollKeys(std::span<KFCurve* const, 3> curves, int first, int last) const;

    Options options_;
};

}  // namespace zntkit
