#pragma once

#include "toolkit/object/property/property_handle.h"

namespace zntkit {

// Puts the object in the place of the property's source objects; null leaves none.
inline void SetOnlySource(const KFbxPropertyHandle& property, const KFbxObject* source) {
    property.DisconnectAllSrcObjects();
    property.ConnectSrcObject(source);
}

}  // namespace zntkit
