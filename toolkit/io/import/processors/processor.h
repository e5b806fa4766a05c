#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

class KFbxCollection;

// Acts on the objects of a collection. The caller sets its properties, and brackets the work with
// BeginProcess and EndProcess.
class KFbxProcessor : public KFbxObject {
    ZNT_OBJECT(KFbxProcessor)

    // Serves every processor: a clone has the settings, and nothing of the work done so far.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    virtual bool BeginProcess() { return true; }
    virtual bool EndProcess() { return true; }
    virtual bool ProcessObject(KFbxObject& /*object*/) { return false; }
    // Hands over every member, whatever becomes of the others, and answers true.
    virtual bool ProcessCollection(const KFbxCollection& collection);
};

}  // namespace zntkit
