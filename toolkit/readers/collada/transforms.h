#pragma once

#include <array>

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// For X, Y and Z, the position of the last turn about that axis among the turns about any of the three.
using RotationSlots = std::array<int, 3>;
inline constexpr int kNoRotation = -1;

// Folds the transform elements of a "node" into one translation, rotation and scaling, in that order whatever
// theirs. Some well-known sids stand for pivots and for pre- and post-rotations.
bool ImportNodeTransforms(Context& context, XmlNode element, VisualNode& node);

// `count` is the number of turns about the three axes. The one listed last turns first.
NodeRotationOrder ComputeRotationOrder(RotationSlots slots, int count);

// The matrix stands at the eye and looks down its negative Z axis.
LookAt ReadLookAt(XmlNode look_at);

}  // namespace zntkit::collada
