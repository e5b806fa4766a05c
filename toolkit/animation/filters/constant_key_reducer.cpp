#include "toolkit/animation/filters/constant_key_reducer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/animation/filters/key_writing.h"
#include "toolkit/animation/layers.h"
#include "toolkit/animation/transform_channels.h"
#include "toolkit/core/scope_exit.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"No key", "Left unchanged"};

constexpr double kDefaultTolerance = 0.009;

// Each transform channel by its data type.
struct ChannelTolerance {
    const KDataType* channel;
    double tolerance;
};

constexpr ChannelTolerance kChannelTolerances[] = {
    {&KDataTypeLclRotation, 0.009},
    {&KDataTypeLclScaling, 0.004},
    {&KDataTypeLclTranslation, 0.00009},
};

// The keys on either side of a key that must be as flat as it is.
constexpr int kFlatNeighbours = 2;

// A curve takes the tolerance of the transform channel that it or its parent is named after, by the channel's
// name or its property's.
double ToleranceFor(const KFCurveNode& node) {
    for (const ChannelTolerance& row : kChannelTolerances) {
        const TransformChannelNames& names = *TransformChannelOfType(row.channel);
        const auto matches = [&](const KFCurveNode* named) {
            return named && (named->HasName(names.channel) || named->HasName(names.property));
        };
        if (matches(&node) || matches(node.GetParent())) return row.tolerance;
    }
    return kDefaultTolerance;
}

// The lowest key of the flat run that reaches down from `top`; top + 1 when that key isn't flat. Keys outside
// [first, last] don't count.
int FindRunStart(const KFCurve& curve, int top, int first, int last, double tolerance) {
    const auto low = static_cast<float>(curve.KeyGetValue(top) - tolerance);
    const auto high = static_cast<float>(curve.KeyGetValue(top) + tolerance);
    for (int i = std::min(top + kFlatNeighbours, last); i >= first; --i) {
        const KFCurveKey& key = curve.KeyGet(i);
        const bool level = low <= key.GetValue() && key.GetValue() <= high;
        if (!level || (key.IsCubic() && !curve.KeyIsPlainAuto(i)))
            return std::min(i + kFlatNeighbours, top) + 1;
    }
    return first;
}

// Removes runs of keys from the back of a curve to its front, in linear time: the keys well behind a run wait
// outside the curve until the end.
class RunRemover {
public:
    explicit RunRemover(KFCurve& curve) : modify_(curve), curve_(curve) {}
    // The curve has held them before, so it has the room.
    ~RunRemover() {
        std::reverse(parked_.begin(), parked_.end());
        AppendKeys(curve_, parked_);
    }

    void Remove(int first, int last) {
        if (const int kept = last + 1 + kKeyEditReach; kept < curve_.KeyGetCount()) {
            const auto tail = curve_.GetKeys().subspan(kept);
            parked_.insert(parked_.end(), tail.rbegin(), tail.rend());
            curve_.KeyRemoveRange(kept, curve_.KeyGetCount() - 1);
        }
        curve_.KeyRemoveRange(first, last);
    }

private:
    KeyModifyScope modify_;
    KFCurve& curve_;
    HookVector<KFCurveKey> parked_;  // The last key first.
};

}  // namespace

KFCurveFilterConstantKeyReducer::KFCurveFilterConstantKeyReducer()
    : TypedCurveFilter("Constant Key Reducer", kErrorMessages), tolerance_(kDefaultTolerance) {}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurve& curve) {
    if (curve.KeyGetCount() == 0) return Decline(Code::kNoKey, "ConstantKeyReducer, No key to be filtered.");

    const int first = GetStartKey(curve);
    int last = GetStopKey(curve);
    RunRemover remover(curve);
    for (int top = last; top >= first;) {
        const int run_start = FindRunStart(curve, top, first, last, tolerance_);
        if (run_start <= top) {
            remover.Remove(run_start, top);
            last -= top - run_start + 1;
        }
        // The key that ended the run stays.
        top = run_start - 2;
    }
    return true;
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurveNode& node, bool recursive) {
    if (node.GetQuaternionInterpolation() ||
        KFCurveNodeKeysHaveInterpolation(node, KeyInterpolation::kConstant, false)) {
        return false;
    }
    const double outer_tolerance = std::exchange(tolerance_, ToleranceFor(node));
    const ScopeExit restore([&] { tolerance_ = outer_tolerance; });
    return KFCurveFilter::Apply(node, recursive);
}

}  // namespace zntkit
