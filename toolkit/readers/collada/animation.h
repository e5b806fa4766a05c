#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// "Box/rotateX.ANGLE" has the node id "Box", the path "Box/rotateX", the member "ANGLE" and the tail
// "rotateX.ANGLE". The morph weight "weights(1)" has no node id, the path "weights" and the member "1".
struct AnimationTarget {
    std::string_view node_id;
    std::string_view path;
    std::string_view member;
    std::string_view tail;
};

AnimationTarget SplitAnimationTarget(std::string_view target);

// Turns the channels of an "animation", and of those within it, into curves in the current take of the scene,
// which must have been built. A channel that drives nothing known is skipped with a warning.
bool ImportAnimation(Context& context, XmlNode animation);

}  // namespace zntkit::collada
