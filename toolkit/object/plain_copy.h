#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

// The fill step of CloneObject for a class that holds nothing but its name and properties.
inline auto PlainCopyOf(const KFbxObject& original, CloneType type) {
    return [&original, type](KFbxObject& clone) {
        if (type != CloneType::kCopy) return;
        clone.CopyBase(original);
        clone.CopyPropertiesFrom(original);
    };
}

}  // namespace zntkit
