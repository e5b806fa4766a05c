#pragma once

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

enum class NullLook { kNone, kCross };

// The attribute of a node that only carries a transform.
class KFbxNull : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxNull)

    TypedProperty<double> Size;
    TypedProperty<NullLook> Look;

    // Copies the size and the look.
    KFbxNull& Copy(const KFbxNull& other);
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kNull; }
    KString GetTypeName() const override { return "Null"; }
    KStringList GetTypeFlags() const override { return {"Null"}; }

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
