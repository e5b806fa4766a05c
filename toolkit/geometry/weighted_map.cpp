#include "toolkit/geometry/weighted_map.h"

namespace zntkit {

KFbxObject* KFbxGeometryWeightedMap::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [](KFbxGeometryWeightedMap&) {});
}

}  // namespace zntkit
