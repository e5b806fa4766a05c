#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

// An object whose members are its sources.
class KFbxCollection : public KFbxObject {
    ZNT_OBJECT(KFbxCollection)

    virtual void Clear() {}
    bool IsMember(const KFbxObject* object) const { return IsConnectedSrcObject(object); }

    // The selection is each object's own flag.
    using KFbxObject::GetSelected;
    using KFbxObject::SetSelected;
    bool GetSelected(const KFbxObject* object) const { return object && object->GetSelected(); }
    void SetSelected(KFbxObject* object, bool selected);
    void SetSelectedAll(bool selected);

    // Members are not cloned.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

}  // namespace zntkit
