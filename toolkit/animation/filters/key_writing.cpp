/*
 * Helpers that append whole keys, look up a key by its exact time and measure the time range
 * covered by the keys of several curves.
 */
#include "toolkit/animation/filters/key_writing.h"

namespace zntkit {

// The append receives only time and value; assigning the key afterwards brings the rest of it
// along.
void AppendKeys(KFCurve& curve, std::span<const KFCurveKey> keys) {
    for (const KFCurveKey& key : keys) {
        *curve.KeyGetPtr(curve.KeyAppendFast(key.GetTime(), key.GetValue())) = key;
    }
}

std::optional<int> FindKeyAt(const KFCurve& curve, KTime time, int* hint) {
    const int i = curve.KeyFindAtOrAfter(time, hint);
    if (i < curve.KeyGetCount() && curve.KeyGetTime(i) == time) return i;
    return std::nullopt;
}

KTimeSpan GetKeySpan(std::span<KFCurve* const> curves) {
    KTimeSpan span = KTimeSpan::Empty();
    for (const KFCurve* curve : curves) {
        if (curve->KeyGetCount() == 0) continue;
        span.Include(curve->GetKeys().front().GetTime());
        span.Include(curve->GetKeys().back().GetTime());
    }
    return span;
}

}  // namespace zntkit
