#include "toolkit/animation/registration.h"

#include "toolkit/object/object.h"

namespace zntkit {

void RegisterAnimationClasses() {
    // One line per class, in alphabetical order.
}

}  // namespace zntkit
