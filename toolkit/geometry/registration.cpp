#include "toolkit/geometry/registration.h"

#include "toolkit/object/object.h"

namespace zntkit {

void RegisterGeometryClasses() {
    // One line per class, in alphabetical order.
}

}  // namespace zntkit
