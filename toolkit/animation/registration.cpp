/*
 * Registers a creator for the take container and for the curve filter classes, one template call
 * per class, so a new class needs its own line here.
 */
#include "toolkit/animation/registration.h"

#include "toolkit/animation/filters/filter_objects.h"
#include "toolkit/animation/take_node_container.h"

namespace zntkit {

void RegisterAnimationClasses() {
    // One line per class, in alphabetical order.
    RegisterCreator<KFbxKFCurveFilterConstantKeyReducer>();
    RegisterCreator<KFbxKFCurveFilterMatrixConverter>();
    RegisterCreator<KFbxKFCurveFilterResample>();
    RegisterCreator<KFbxKFCurveFilters>();
    RegisterCreator<KFbxKFCurveFilterUnroll>();
    RegisterCreator<KFbxTakeNodeContainer>();
}

}  // namespace zntkit
