// Choosing, among the Euler triples of one rotation, the one that continues a curve without a jump.
#pragma once

#include "toolkit/core/math/rotation.h"
#include "toolkit/core/time.h"

namespace zntkit {

class KFCurveNode;

// The angle plus the whole turns that bring it nearest the reference.
double KFCurveNodeClosestAngle(double angle, double reference);

// Writes the triple that is nearest the reference; `out` may be either of the others. True when that is the
// flipped form, whose outer angles are half a turn on and whose middle one is mirrored. Spherical angles are
// left as they are.
bool KFCurveNodeUnrollEuler(KFbxDouble3& out, const KFbxDouble3& angles, const KFbxDouble3& reference,
                            KgeRotationOrder order);

// Unrolls the angles against the channel's values at its last key before `time`. Does nothing unless the
// channel has three components and no curve of its own.
void MakeContinuousWithPreviousKey(const KFCurveNode& node, KFbxDouble3& angles, KTime time);

// The offsets that bring the angles next to the reference. When the answer is true, the middle angle of the
// node's rotation order must be negated first.
bool KFCurveNodeContinuityOffset(const KFCurveNode& node, KFbxDouble3& offset, const KFbxDouble3& angles,
                                 const KFbxDouble3& reference);

}  // namespace zntkit
