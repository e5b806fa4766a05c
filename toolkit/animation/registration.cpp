#include "toolkit/animation/registration.h"

#include "toolkit/animation/take_node_container.h"

namespace zntkit {

void RegisterAnimationClasses() {
    // One line per class, in alphabetical order.
    RegisterCreator<KFbxTakeNodeContainer>();
}

}  // namespace zntkit
