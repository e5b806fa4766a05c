#pragma once

namespace zntkit {

class KFbxObject;

// The untyped part of WeakObject. The watches of an object form a list that starts in the object, which
// clears them when it is destroyed.
class ObjectWatch {
public:
    ObjectWatch() = default;
    ObjectWatch(const ObjectWatch& other) noexcept { Watch(other.Get()); }
    ObjectWatch& operator=(const ObjectWatch& other) noexcept {
        Watch(other.Get());
        return *this;
    }
    ~ObjectWatch() { Leave(); }

    KFbxObject* Get() const { return object_; }
    void Watch(KFbxObject* object) noexcept;

private:
    friend class KFbxObject;

    void Leave() noexcept;

    KFbxObject* object_ = nullptr;
    ObjectWatch* previous_ = nullptr;
    ObjectWatch* next_ = nullptr;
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
