/*
 * Gives processors a common way to be cloned and to walk a collection.
 */
#include "toolkit/io/import/processors/processor.h"

#include "toolkit/object/manager.h"
#include "toolkit/object/plain_copy.h"
#include "toolkit/scene/document/collection.h"

namespace zntkit {

KFbxObject* KFbxProcessor::Clone(KFbxObject* container, CloneType type) const {
    if (type != CloneType::kInstance && type != CloneType::kCopy) return nullptr;
    // GetClassId names the object's actual class, so subclasses are cloned as themselves. Only an
    // instance is tied to this object as its source; a copy starts without one.
    KFbxObject* clone = GetManager()->CreateObjectFrom(GetClassId(), GetName(),
                                                       type == CloneType::kInstance ? this : nullptr);
    if (clone) PlainCopyOf(*this, type)(*clone);
    return ConnectTo(container, clone);
}

bool KFbxProcessor::ProcessCollection(const KFbxCollection& collection) {
    for (KFbxObject* member : collection.Sources()) {
        ProcessObject(*member);
    }
    return true;
}

}  // namespace zntkit
