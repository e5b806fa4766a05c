#pragma once

#include <array>

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Bakes the fixed matrices that surround a transform's translation, rotation and scaling into its nine
// curves, by sampling the whole chain and taking it apart again. Keys outside the span are dropped.
class KFCurveFilterMatrixConverter : public TypedCurveFilter<KPlugTypeId::kCurveFilterMatrixConverter> {
public:
    enum class Code { kNoKey, kLeftUnchanged, kInvalidApply, kMissingCurve };

    // The places in the chain, whose last factor applies first:
    //   PreGlobal PreTranslate T PostTranslate (offset)
    //   RotatePivot PreRotate R PostRotate RotatePivot^-1
    //   ScalePivot PreScale S PostScale ScalePivot^-1 PostGlobal
    // The offset is the translation of PreRotate R PostRotate ScaleOffset, where PreOffsetRotate and
    // PostOffsetRotate stand in for a PreRotate or PostRotate that is the identity.
    enum MatrixIndex {
        kPreGlobal,
        kPreTranslate,
        kPostTranslate,
        kPreRotate,
        kPostRotate,
        kPreScale,
        kPostScale,
        kPostGlobal,
        kScaleOffset,
        kPreOffsetRotate,
        kPostOffsetRotate,
        kRotatePivot,
        kScalePivot,
        kMatrixCount
    };

    struct KFCurveMatrixSet {
        KFCurveMatrixSet() { is_identity.fill(true); }

        std::array<KFbxAffineMatrix, kMatrixCount> matrices;
        std::array<bool, kMatrixCount> is_identity;
        // Stays false once any other matrix has been set.
        bool all_identity = true;
    };

    KFCurveFilterMatrixConverter();

    // Ignores an index that names no place.
    void SetSourceMatrix(int index, const KgeMatrix& matrix);
    const KFCurveMatrixSet& GetSourceMatrices() const { return source_; }
    // Curves with keys are declined until this is positive.
    void SetResamplingPeriod(KTime period) { period_ = period; }
    // Otherwise the last key lies on a whole period, at or after the stop.
    void SetFinalKeyAtStop(bool at_stop) { options_.final_key_at_stop = at_stop; }
    void SetUnrollAndResample(bool on) { options_.unroll_and_resample = on; }
    void SetReduceConstantKeys(bool on) { options_.reduce_constant_keys = on; }
    // Converting with a pivot or a scale offset switches this on again.
    void SetWriteTranslation(bool on) { options_.write_translation = on; }

    // Always declines.
    bool Apply(KFCurve& curve) override;
    // X, Y and Z of the translation, the rotation and the scaling. Nothing is cleaned up afterwards.
    bool Apply(std::span<KFCurve* const> curves) override;
    // The curves of "T", "R" and "S". They are cleaned up even when there was nothing to convert.
    bool Apply(KFCurveNode& node, bool recursive) override;
    // Marks every matrix as the identity without changing it. Leaves the period and the three fields below.
    void Reset() override;

    KgeRotationOrder source_rotation_order = KgeRotationOrder::kXYZ;
    KgeRotationOrder target_rotation_order = KgeRotationOrder::kXYZ;
    // Converts a node even when the chain and the orders would change nothing.
    bool force = false;

private:
    struct Options {
        bool unroll_and_resample = true;
        bool reduce_constant_keys = true;
        bool final_key_at_stop = true;
        bool write_translation = true;
    };

    bool HasWorkToDo() const;
    bool Convert(std::span<KFCurve* const> curves);
    void CleanUp(KFCurveNode& node) const;

    KFCurveMatrixSet source_;
    KTime period_;
    Options options_;
};

}  // namespace zntkit
