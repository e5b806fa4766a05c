#pragma once

namespace zntkit {

class KFCurve;

// Gives `target`, a third curve, the keys of `span` and those of `base` that lie before and after them. User
// tangents of the base keep their slopes at the two seams.
void KFCurveMergeSpan(const KFCurve& base, const KFCurve& span, KFCurve& target);

}  // namespace zntkit
