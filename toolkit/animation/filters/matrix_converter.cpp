/*
 * Samples nine transform curves at regular times, puts each sample through the matrix chain and
 * splits the product back into translation, rotation and scaling. Convert collects the output in
 * separate curves and copies them over the originals only after the last sample, because the
 * originals are still being evaluated until then. The overload for a node first checks whether
 * there is anything to convert, and lets CleanUp unroll and resample the rotation and remove
 * constant keys afterwards. Curves that have keys need a sampling period to be set beforehand.
 */
#include "toolkit/animation/filters/matrix_converter.h"

#include <algorithm>
#include <vector>

#include "toolkit/animation/curve_math.h"
#include "toolkit/animation/filters/constant_key_reducer.h"
#include "toolkit/animation/filters/key_writing.h"
#include "toolkit/animation/filters/resample.h"
#include "toolkit/animation/filters/unroll.h"
#include "toolkit/animation/transform_channels.h"

namespace zntkit {
namespace {

using MatrixIndex = KFCurveFilterMatrixConverter::MatrixIndex;
using MatrixSet = KFCurveFilterMatrixConverter::KFCurveMatrixSet;
using enum KFCurveFilterMatrixConverter::MatrixIndex;

constexpr const char* kErrorMessages[] = {
    "No key", "Left unchanged",
    "Invalid Apply method.  Use KFCurveFilterMatrixConverter::Apply(KFCurveNode&, bool)",
    ("Missing at least a transform KFCurve.  pCurveNode must possess T(x, y, z), R(x, y, z), S(x, y, z) "
     "KFCurves")};
constexpr char kUnchangedText[] = "MatrixConverter, No key were changed by filter.";
constexpr char kMissingCurveText[] = "MatrixConverter, Missing curve.";

// Where each group of three starts among the curves.
constexpr int kTranslation = 0;
constexpr int kRotation = 3;
constexpr int kScaling = 6;
constexpr int kCurveCount = 9;
using TransformValues = std::array<double, kCurveCount>;

KFbxVector4 GroupOf(const TransformValues& values, int group) {
    return {values[group], values[group + 1], values[group + 2]};
}

KFbxAffineMatrix TranslationMatrix(const KFbxVector4& translation) {
    KFbxAffineMatrix matrix;
    matrix[3] = {translation.x, translation.y, translation.z, 1.0};
    return matrix;
}

// Writes only the diagonal, which counts on a new matrix being the identity.
KFbxAffineMatrix ScalingMatrix(const KFbxVector4& scaling) {
    KFbxAffineMatrix matrix;
    for (int axis = 0; axis < 3; ++axis) {
        matrix[axis][axis] = scaling[axis];
    }
    return matrix;
}

// The flag decides here, not the stored matrix, since Reset raises the flags but leaves the old
// matrices in place.
const KFbxAffineMatrix& Factor(const MatrixSet& chain, MatrixIndex index) {
    return chain.is_identity[index] ? kIdentityMatrix : chain.matrices[index];
}

KFbxAffineMatrix RotatedScaleOffset(const MatrixSet& chain, const KFbxAffineMatrix& rotation) {
    if (chain.is_identity[kScaleOffset]) return kIdentityMatrix;
    const KFbxAffineMatrix& pre =
        Factor(chain, chain.is_identity[kPreRotate] ? kPreOffsetRotate : kPreRotate);
    const KFbxAffineMatrix& post =
        Factor(chain, chain.is_identity[kPostRotate] ? kPostOffsetRotate : kPostRotate);
    // Only the translation is kept, because the rotation itself is a later factor of the chain and
    // would otherwise apply twice. With a rotation of 90 degrees about Z and nothing before or
    // after it, an offset of (1, 0, 0) becomes (0, 1, 0).
    return TranslationMatrix((pre * rotation * post * chain.matrices[kScaleOffset]).GetT());
}

KFbxAffineMatrix Compose(const MatrixSet& chain, const TransformValues& values, KgeRotationOrder order) {
    const auto at = [&](MatrixIndex index) { return Factor(chain, index); };
    KFbxAffineMatrix rotation;
    KgeEulerToMatrixWithOrder(order, rotation, GroupOf(values, kRotation));

    KFbxAffineMatrix m = chain.matrices[kPreGlobal];
    m = m * at(kPreTranslate) * TranslationMatrix(GroupOf(values, kTranslation)) * at(kPostTranslate);
    m = m * RotatedScaleOffset(chain, rotation);
    // The inverse at the end moves the pivot to the origin before the rotation, and the first
    // factor moves it back. With a pivot at (1, 0, 0) and a rotation of 180 degrees about Z, the
    // origin goes to (-1, 0, 0), then (1, 0, 0), then (2, 0, 0).
    m = m * at(kRotatePivot) * at(kPreRotate) * rotation * at(kPostRotate) * at(kRotatePivot).Inverse();
    m = m * at(kScalePivot) * at(kPreScale) * ScalingMatrix(GroupOf(values, kScaling)) * at(kPostScale) *
        at(kScalePivot).Inverse();
    return m * at(kPostGlobal);
}

TransformValues Decompose(const KFbxAffineMatrix& matrix, KgeRotationOrder order) {
    const KFbxVector4 s = matrix.GetS();
    // The scaling is the rightmost factor of T R S, so its inverse has to be multiplied on the
    // right. What remains is T R, from which translation and rotation can be read.
    const KFbxAffineMatrix unscaled = matrix * ScalingMatrix(s).Inverse();
    const KFbxVector4 t = unscaled.GetT();
    KFbxVector4 r = unscaled.GetR();
    // GetR gives angles in XYZ order. For another order they are turned back into a rotation
    // matrix, from which the angles are then extracted in the order wanted.
    if (order != KgeRotationOrder::kXYZ) {
        KgeMatrix rotation;
        KgeMatrixToEulerWithOrder(order, r, KFbxGeneralMatrixSetEulerXYZ(rotation, r.x, r.y, r.z));
    }
    return {t.x, t.y, t.z, r.x, r.y, r.z, s.x, s.y, s.z};
}

// The modes of the key that governs the curve at `time`.
KFCurveKeyShape ModesAt(const KFCurve& curve, KTime time) {
    if (curve.KeyGetCount() == 0) return {};
    // Picks the last key at or before the time, or the first key when the time precedes them all.
    // With keys at 0, 10 and 20, time 10 gives 2 - 1 = 1, while time -5 gives -1, which is raised
    // to 0.
    const KFCurveKey& key = curve.KeyGet(std::max(curve.KeyFindAfter(time) - 1, 0));
    KFCurveKeyShape shape{key.GetInterpolation(), key.GetTangentMode()};
    // On a constant key the auto bit would mean holding the next key's value.
    if (shape.interpolation == KeyInterpolation::kConstant) return shape;
    constexpr TangentMode kKnownModes[] = {TangentMode::kAutoBreak, TangentMode::kTcb, TangentMode::kUser,
                                           TangentMode::kUserBreak};
    if (std::count(std::begin(kKnownModes), std::end(kKnownModes), shape.tangent_mode) == 0) {
        shape.tangent_mode = TangentMode::kAuto;
    }
    return shape;
}

// Empty when the span can't be sampled.
std::vector<KTime> SampleTimes(KTimeSpan span, KTime period, bool final_key_at_stop) {
    // A sample this many periods or fewer before the stop would crowd the last one.
    constexpr double kStopMargin = 0.025;
    const KTime start = span.start / period * period;
    // Rounding to a multiple of the period may carry the start past the stop; std::min then keeps
    // the counted range from running backwards.
    if (span.stop < span.start || !CountPeriods({std::min(start, span.stop), span.stop}, period)) return {};

    // With a period of 10 s and a span from 0 to 30.2 s, the loop ends at 29.95 s, so the keys lie
    // at 0, 10, 20 and 30.2 rather than at both 30 and 30.2. With a stop at 34 s, the last key
    // after 30 lies at 34, or at 40 without final_key_at_stop.
    const KTime end = span.stop - KTime::FromSeconds(period.GetSecondDouble() * kStopMargin);
    std::vector<KTime> times;
    KTime time = start;
    for (; time < end; time += period) {
        times.push_back(time);
    }
    times.push_back(final_key_at_stop ? span.stop : time);
    return times;
}

}  // namespace

KFCurveFilterMatrixConverter::KFCurveFilterMatrixConverter()
    : TypedCurveFilter("FCurve Matrix Converter", kErrorMessages) {}

void KFCurveFilterMatrixConverter::Reset() {
    options_ = {};
    source_.is_identity.fill(true);
    source_.all_identity = true;
    KFCurveFilter::Reset();
}

void KFCurveFilterMatrixConverter::SetSourceMatrix(int index, const KgeMatrix& matrix) {
    if (index < 0 || index >= kMatrixCount) return;
    KgeAffineCopy(source_.matrices[index], matrix);
    // The comparison is exact, and setting the identity raises the flag again for this place.
    source_.is_identity[index] = source_.matrices[index] == kIdentityMatrix;
    source_.all_identity &= source_.is_identity[index];
}

bool KFCurveFilterMatrixConverter::Apply(KFCurve&) {
    return Decline(Code::kInvalidApply, "MatrixConverter, invalid apply method.");
}

bool KFCurveFilterMatrixConverter::Apply(std::span<KFCurve* const> curves) {
    if (curves.size() != kCurveCount)
        return Decline(Code::kMissingCurve, "Matrix Converter, You need 9 curves.");
    // Convert dereferences all nine pointers without checking them.
    if (std::count(curves.begin(), curves.end(), nullptr) > 0)
        return Decline(Code::kMissingCurve, kMissingCurveText);
    return Convert(curves);
}

bool KFCurveFilterMatrixConverter::Apply(KFCurveNode& node, bool) {
    if (!HasWorkToDo()) {
        CleanUp(node);
        return Decline(Code::kLeftUnchanged, kUnchangedText);
    }
    const std::optional<TransformCurves> curves = node.GetTransformCurves();
    if (!curves) return Decline(Code::kMissingCurve, kMissingCurveText);
    const auto& [t, r, s] = *curves;
    // The order has to match kTranslation, kRotation and kScaling, which index into this array.
    if (!Convert(std::array{t[0], t[1], t[2], r[0], r[1], r[2], s[0], s[1], s[2]})) return false;
    CleanUp(node);
    return true;
}

bool KFCurveFilterMatrixConverter::HasWorkToDo() const {
    return force || source_rotation_order != target_rotation_order ||
           std::count(source_.matrices.begin(), source_.matrices.end(), kIdentityMatrix) < kMatrixCount;
}

bool KFCurveFilterMatrixConverter::Convert(std::span<KFCurve* const> curves) {
    std::vector<KTime> times;
    // Without any key, the list of times stays empty and only the curves' own values are
    // converted. With keys, an empty list means that the span can't be sampled, and nothing is
    // changed.
    if (const KTimeSpan keyed = GetKeySpan(curves); keyed != KTimeSpan::Empty()) {
        times = SampleTimes(ClipToSpan(keyed), period_, options_.final_key_at_stop);
        if (times.empty()) return Decline(Code::kLeftUnchanged, kUnchangedText);
    }
    // Reads all nine curves for every conversion, as a single output channel may depend on several
    // inputs.
    const auto convert = [&](const auto& value_of) {
        TransformValues values;
        std::transform(curves.begin(), curves.end(), values.begin(), value_of);
        return Decompose(Compose(source_, values, source_rotation_order), target_rotation_order);
    };

    std::array<KFCurve, kCurveCount> results;
    const TransformValues defaults = convert([](const KFCurve* curve) { return curve->GetValue(); });
    for (int i = 0; i < kCurveCount; ++i) {
        results[i].CopyFrom(*curves[i], false);
        results[i].SetValue(static_cast<float>(defaults[i]));
        results[i].ResizeKeyBuffer(static_cast<int>(times.size()));
    }
    for (const KTime time : times) {
        const TransformValues values = convert([&](const KFCurve* curve) { return curve->Evaluate(time); });
        for (int i = 0; i < kCurveCount; ++i) {
            results[i].KeySet(results[i].KeyGetCount(), time, static_cast<float>(values[i]),
                              ModesAt(*curves[i], time));
        }
    }

    // With a pivot or a scale offset, the translation comes to depend on the rotation or the
    // scaling, so leaving the old translation curves in place would lose that part. The option
    // remains on for later conversions too.
    for (const MatrixIndex index : {kScaleOffset, kRotatePivot, kScalePivot}) {
        options_.write_translation |= !source_.is_identity[index];
    }
    for (int i = options_.write_translation ? kTranslation : kRotation; i < kCurveCount; ++i) {
        curves[i]->CopyFrom(results[i]);
    }
    return true;
}

void KFCurveFilterMatrixConverter::CleanUp(KFCurveNode& node) const {
    if (KFCurveNode* rotation =
            options_.unroll_and_resample
                ? node.FindRecursive(TransformChannelOfType(&KDataTypeLclRotation)->channel)
                : nullptr) {
        // Unrolling comes first so that the resampling evaluates the unrolled angles.
        KFCurveFilterUnroll().Apply(*rotation, true);
        KFCurveFilterResample resample;
        resample.SetKeepModes(true);
        resample.SetPeriod(period_);
        resample.SetAlignStart(true);
        resample.Apply(*rotation, true);
    }
    // Has to come last, as resampling would put a key at each period again.
    if (options_.reduce_constant_keys) KFCurveFilterConstantKeyReducer().Apply(node, true);
    node.ClearCache();
}

}  // namespace zntkit
