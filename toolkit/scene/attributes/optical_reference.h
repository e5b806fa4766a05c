#pragma once

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

// Marks the node under which the markers of an optical capture hang. It has no data of its own.
class KFbxOpticalReference : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxOpticalReference)

    // A copy has no name.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override {
        const char* name = type == CloneType::kInstance ? GetName() : "";
        return CloneObject(*this, name, container, type, [](KFbxOpticalReference&) {});
    }

    AttributeType GetAttributeType() const override { return AttributeType::kOpticalReference; }
    KString GetTypeName() const override { return "Optical"; }
    KStringList GetTypeFlags() const override { return {"Marker"}; }
};

}  // namespace zntkit
