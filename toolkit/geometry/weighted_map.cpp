/*
 * Clones a weighted map through Copy, which gives the clone a link table of its own.
 */
#include "toolkit/geometry/weighted_map.h"

namespace zntkit {

KFbxObject* KFbxGeometryWeightedMap::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxGeometryWeightedMap& clone) { clone.Copy(*this); });
}

KFbxGeometryWeightedMap& KFbxGeometryWeightedMap::Copy(const KFbxGeometryWeightedMap& other) {
    // Links name items by index, so they hold in the copy.
    values_ = other.values_ ? std::make_unique<KFbxWeightedLinkTable>(*other.values_) : nullptr;
    return *this;
}

}  // namespace zntkit
