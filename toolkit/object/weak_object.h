#pragma once

#include "toolkit/object/object_list.h"

namespace zntkit {

// The untyped part of WeakObject.
class ObjectWatch {
public:
    ObjectWatch() = default;
    ObjectWatch(const ObjectWatch& other) noexcept { Watch(other.Get()); }
    ObjectWatch& operator=(const ObjectWatch& other) noexcept {
        Watch(other.Get());
        return *this;
    }
    ~ObjectWatch() { ObjectList::Remove(link_); }

    KFbxObject* Get() const { return link_.object; }
    void Watch(KFbxObject* object) noexcept;

private:
    ObjectLink link_;
};

// A pointer to an object that turns null when the object is destroyed. For objects that are kept without a
// connection, since a file can have anything destroyed in any order. It never allocates.
template <class T>
class WeakObject {
public:
    WeakObject() = default;
    WeakObject(T* object) { watch_.Watch(object); }

    T* Get() const { return static_cast<T*>(watch_.Get()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return watch_.Get() != nullptr; }

private:
    ObjectWatch watch_;
};

}  // namespace zntkit
