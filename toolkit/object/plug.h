#pragma once

#include "toolkit/object/class_id.h"
#include "toolkit/object/event/event.h"

namespace zntkit {

// What gives an object its identity: the class that it was built as, and the one that it was asked for as.
class KFbxPlug : public kfbxevents::KFbxEmitter {
public:
    virtual KFbxClassId GetClassId() const { return {}; }
    virtual KFbxClassId GetRuntimeClassId() const { return GetClassId(); }
    virtual bool SetRuntimeClassId(KFbxClassId /*class_id*/) { return false; }
    virtual KFbxManager* GetManager() const { return nullptr; }

    bool IsA(KFbxClassId class_id) const { return GetClassId().Is(class_id); }
    bool IsRuntimeA(KFbxClassId class_id) const { return GetRuntimeClassId().Is(class_id); }
    bool IsRuntimePlug() const { return GetRuntimeClassId() != GetClassId(); }

    // The only way a plug ends. Never throws.
    virtual void Destroy(bool recursive = false, bool dependents = false) = 0;

protected:
    KFbxPlug() = default;
    virtual ~KFbxPlug() = default;

    virtual void Destruct(bool /*recursive*/, bool /*dependents*/) {}
};

// The object when it is a T, by its registered parents and by its real type; else null.
template <class T>
T* KFbxObjectCast(KFbxPlug* object) {
    if (!object) return nullptr;
    const KFbxClassId class_id = object->GetClassId();
    if (class_id == T::ClassId) return static_cast<T*>(object);
    return class_id.Is(T::ClassId) ? dynamic_cast<T*>(object) : nullptr;
}

template <class T>
const T* KFbxObjectCast(const KFbxPlug* object) {
    return KFbxObjectCast<T>(const_cast<KFbxPlug*>(object));
}

}  // namespace zntkit
