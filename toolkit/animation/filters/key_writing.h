// What the filters that build curves key by key have in common.
#pragma once

#include <optional>
#include <span>

#include "toolkit/animation/curve.h"

namespace zntkit {

// Editing a key consults or changes no key further away than this. A filter that keeps all later keys out of
// the curve for the time being gets the same result, without moving them at every edit.
inline constexpr int kKeyEditReach = 6;

// Raises no event and doesn't check the order. The keys must not be the curve's own.
void AppendKeys(KFCurve& curve, std::span<const KFCurveKey> keys);

// The index of the key at exactly that time.
std::optional<int> FindKeyAt(const KFCurve& curve, KTime time, int* hint = nullptr);

// From the earliest key of the curves to the latest; KTimeSpan::Empty() when they have none.
KTimeSpan GetKeySpan(std::span<KFCurve* const> curves);

}  // namespace zntkit
