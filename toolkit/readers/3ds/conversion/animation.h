#pragma once

#include "toolkit/readers/3ds/conversion/model.h"

namespace zntkit {
class KFbxScene;
}

namespace zntkit::studio {

// Turns the actors' tracks into curves, or into plain values where there is nothing to animate, and gives the
// take its span. The nodes must be in the scene, and the take must be its current one.
void Animate(KFbxScene& scene, const Model& model);

}  // namespace zntkit::studio
