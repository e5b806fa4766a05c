#include "toolkit/animation/filters/key_reducer.h"

#include <optional>
#include <vector>

#include "toolkit/animation/filters/merge_span.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"No key", "Left unchanged"};

// Stretches that have been split this often are too small to tell RefineHook of.
constexpr int kMaxReportedDepth = 10;

// The earliest of the keys between the two that the fit misses most, if that is by more than the precision.
std::optional<int> FindWorstKey(const KFCurve& fit, const KFCurve& curve, int first, int last,
                                double precision) {
    std::optional<int> worst;
    double largest = precision * precision;
    for (int i = first + 1; i < last; ++i) {
        const KTime time = curve.KeyGetTime(i);
        // Scaling times can make keys coincide; the fit has room for only one of them.
        if (time <= curve.KeyGetTime(first) || time >= curve.KeyGetTime(last)) continue;
        const double miss = double{fit.Evaluate(time)} - curve.KeyGetValue(i);
        if (miss * miss > largest) {
            largest = miss * miss;
            worst = i;
        }
    }
    return worst;
}

// The fit must have a key on either side.
void AddKeyToFit(KFCurve& fit, const KFCurve& curve, int i) {
    const KTime time = curve.KeyGetTime(i);
    const float left = curve.KeyGetLeftDerivative(i);
    const float right = curve.KeyGetRightDerivative(i);
    const int previous = fit.KeyFindAtOrAfter(time) - 1;
    KFCurveKey key;
    key.Set(time, curve.KeyGetValue(i),
            {.tangent_mode = left == right ? TangentMode::kUser : TangentMode::kUserBreak,
             .right_slope = right,
             .next_left_slope = fit.KeyGetDataFloat(previous, KeyData::kNextLeftSlope)});
    fit.KeyAdd(time, key);
    fit.KeySetDataFloat(previous, KeyData::kNextLeftSlope, left);
}

}  // namespace

KFCurveFilterKeyReducer::KFCurveFilterKeyReducer()
    : TypedCurveFilter("Bezier Fit/Key Reducer", kErrorMessages) {}

void KFCurveFilterKeyReducer::Reset() {
    precision_ = kDefaultPrecision;
    KFCurveFilter::Reset();
}

bool KFCurveFilterKeyReducer::Apply(KFCurve& curve) {
    if (curve.KeyGetCount() < 2)
        return Decline(Code::kLeftUnchanged, "KeyReducer, No key were changed by filter.");
    const KTimeSpan span = ClipToSpan({curve.GetKeys().front().GetTime(), curve.GetKeys().back().GetTime()});
    if (span.stop <= span.start) {
        return Decline(Code::kLeftUnchanged, "KeyReducer, Invalid Time Span. No key were changed by filter.");
    }

    const int first = GetStartKey(curve);
    const int last = curve.KeyFindAtOrAfter(span.stop);
    KFCurve fit;
    fit.CopyFrom(curve, false);
    fit.KeySet(0, curve.KeyGetTime(first), curve.KeyGetValue(first),
               {.tangent_mode = TangentMode::kUser,
                .right_slope = curve.KeyGetRightDerivative(first),
                .next_left_slope = curve.KeyGetLeftDerivative(last)});
    fit.KeySet(1, curve.KeyGetTime(last), curve.KeyGetValue(last));
    Refine(fit, curve, first, last);
    KFCurveMergeSpan(*curve.CloneSpan(), fit, curve);
    return true;
}

// Depth-first from the left, on a stack of its own: there may be as many levels as keys.
void KFCurveFilterKeyReducer::Refine(KFCurve& fit, const KFCurve& curve, int first, int last) {
    struct Stretch {
        int first, last, depth;
        bool examined = false;
    };
    std::vector<Stretch> pending{{first, last, 0}};
    while (!pending.empty()) {
        const Stretch stretch = pending.back();
        if (stretch.examined) {
            pending.pop_back();
            if (stretch.depth > 0 && stretch.depth < kMaxReportedDepth)
                RefineHook(stretch.first, stretch.last);
            continue;
        }
        pending.back().examined = true;
        const std::optional<int> worst = FindWorstKey(fit, curve, stretch.first, stretch.last, precision_);
        if (!worst) continue;
        AddKeyToFit(fit, curve, *worst);
        if (stretch.last - *worst > 1) pending.push_back({*worst, stretch.last, stretch.depth + 1});
        if (*worst - stretch.first > 1) pending.push_back({stretch.first, *worst, stretch.depth + 1});
    }
}

}  // namespace zntkit
