/*
 * Clones a metadata object through CloneObject, with a fill step that calls CopyBase.
 */
#include "toolkit/object/object_meta_data.h"

namespace zntkit {

KFbxObject* KFbxObjectMetaData::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxObjectMetaData& clone) { clone.CopyBase(*this); });
}

}  // namespace zntkit
