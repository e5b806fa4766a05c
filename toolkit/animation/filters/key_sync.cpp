/*
 * Brings several curves to a common set of key times: the times of their keys within the span are
 * merged into one list, and each curve then gets the keys it lacks. NeedApply compares the curves
 * and records in the message what differs, while Apply doesn't consult it, so
 * KFCurveSynchronizeKeys calls one and then the other. The node overloads collect the curves of
 * the direct children and pass them to the overloads for several curves.
 */
#include "toolkit/animation/filters/key_sync.h"

#include <algorithm>
#include <vector>

#include "toolkit/animation/filters/key_writing.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"No key", "Left unchanged", "Multiple key count", "Unsynched keys",
                                          "Too many curves"};
constexpr char kUnchangedText[] = "KeySyncFilter, No key were changed by filter.";
constexpr char kTooManyText[] = "KeySyncFilter, Curve count is too mush. No support above 20 curves..";

std::vector<KFCurve*> ChildCurves(const KFCurveNode& node) {
    std::vector<KFCurve*> curves;
    for (const auto& child : node.GetChildren()) {
        if (child->GetCurve()) curves.push_back(child->GetCurve());
    }
    return curves;
}

bool HaveSameTime(const KFCurveKey& a, const KFCurveKey& b) {
    return a.GetTime() == b.GetTime();
}

// Ascending, each time once.
std::vector<KTime> GatherKeyTimes(std::span<KFCurve* const> curves, KTimeSpan span) {
    std::vector<KTime> times;
    for (const KFCurve* curve : curves) {
        const auto gathered = std::ssize(times);
        for (const KFCurveKey& key : curve->GetKeys()) {
            if (span.Contains(key.GetTime())) times.push_back(key.GetTime());
        }
        // Both halves are ascending: the times left by earlier curves and the keys of this one.
        // Times 0, 10 followed by 5, 10 merge to 0, 5, 10, 10, and unique, which compares only
        // neighbours, then leaves 0, 5, 10.
        std::inplace_merge(times.begin(), times.begin() + gathered, times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
    }
    return times;
}

// The old keys join the new curve only just ahead of the insertions, so that none of those moves many keys.
void AddMissingKeys(KFCurve& curve, std::span<const KTime> times) {
    KFCurve synced;
    synced.CopyFrom(curve, false);
    int copied = 0;
    const auto copy_keys_below = [&](int end) {
        AppendKeys(synced, curve.GetKeys().subspan(copied, end - copied));
        copied = end;
    };

    for (const KTime time : times) {
        if (FindKeyAt(curve, time)) continue;
        // With 20 keys and a missing time between keys 3 and 4, KeyFindAfter gives 4, so keys 0 to
        // 9 are in place and the insertion moves only six of them. The times must ascend, or `end`
        // could fall below `copied`.
        copy_keys_below(std::min(curve.KeyFindAfter(time) + kKeyEditReach, curve.KeyGetCount()));
        // The value comes from the old curve, which isn't touched until the end, so earlier
        // insertions can't influence it.
        synced.KeySetValue(synced.KeyInsertKeepingModes(time), curve.Evaluate(time));
    }
    // Any insertion would have left a key here, so an empty curve means that no time was missing
    // and the original can stay as it is.
    if (synced.KeyGetCount() == 0) return;
    copy_keys_below(curve.KeyGetCount());
    curve.CopyFrom(synced);
}

}  // namespace

KFCurveFilterKeySync::KFCurveFilterKeySync() : TypedCurveFilter("FCurve Key Synchronizer", kErrorMessages) {}

bool KFCurveFilterKeySync::NeedApply(KFCurve&) {
    return Decline(Code::kLeftUnchanged, kUnchangedText);
}

bool KFCurveFilterKeySync::NeedApply(std::span<KFCurve* const> curves) {
    const auto differs_in_count = [&](const KFCurve* curve) {
        return curve->KeyGetCount() != curves[0]->KeyGetCount();
    };
    const auto differs_in_times = [&](const KFCurve* curve) {
        const auto keys = curve->GetKeys();
        return !std::equal(keys.begin(), keys.end(), curves[0]->GetKeys().begin(), HaveSameTime);
    };
    if (std::any_of(curves.begin(), curves.end(), differs_in_count)) {
        GetMessage().SetLastError(Code::kMultipleKeyCount,
                                  "KeySyncFilter, Key count is different in the Curves to be filtered.");
        return true;
    }
    // Must follow the check of the counts, as std::equal reads as many keys from the first curve
    // as the other one has.
    if (std::any_of(curves.begin(), curves.end(), differs_in_times)) {
        GetMessage().SetLastError(Code::kUnsynchedKeys, "KeySyncFilter, keys are not synchronized.");
        return true;
    }
    return false;
}

bool KFCurveFilterKeySync::NeedApply(KFCurveNode& node, bool) {
    if (node.GetCount() >= kMaxCurves) return Decline(Code::kTooManyCurves, kTooManyText);
    return NeedApply(ChildCurves(node));
}

bool KFCurveFilterKeySync::Apply(KFCurve&) {
    return Decline(Code::kLeftUnchanged, kUnchangedText);
}

bool KFCurveFilterKeySync::Apply(std::span<KFCurve* const> curves) {
    if (curves.size() < 2) return Decline(Code::kLeftUnchanged, kUnchangedText);
    if (curves.size() > kMaxCurves) return Decline(Code::kTooManyCurves, kTooManyText);
    const std::vector<KTime> times = GatherKeyTimes(curves, GetSpan());
    for (KFCurve* curve : curves) {
        AddMissingKeys(*curve, times);
    }
    return true;
}

bool KFCurveFilterKeySync::Apply(KFCurveNode& node, bool) {
    return Apply(ChildCurves(node));
}

void KFCurveSynchronizeKeys(std::span<KFCurve* const> curves, KTimeSpan span) {
    KFCurveFilterKeySync sync;
    sync.SetStartTime(span.start);
    sync.SetStopTime(span.stop);
    if (sync.NeedApply(curves)) sync.Apply(curves);
}

}  // namespace zntkit
