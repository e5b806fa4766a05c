#include "toolkit/scene/registration.h"

#include "toolkit/animation/registration.h"
#include "toolkit/geometry/registration.h"

namespace zntkit {

void RegisterSceneClasses() {
    RegisterAnimationClasses();
    RegisterGeometryClasses();

    // One line per class, in alphabetical order.
}

}  // namespace zntkit
