#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <variant>

#include "toolkit/core/memory.h"
#include "toolkit/object/object.h"
#include "toolkit/object/weak_object.h"

namespace zntkit::fbx {

// An object's full name ("Model::Cube") or its id. A name is only borrowed.
using ObjectKey = std::variant<std::string_view, std::int64_t>;

// What the root node is called in files that use names.
inline constexpr std::string_view kRootNodeName = "Model::Scene";

// The objects of one read. An object that is destroyed leaves the map by itself.
class ObjectMap {
public:
    // Full names are the file's own text, so they are hashed with the process's key.
    using ByName = HookMap<KString, WeakObject<KFbxObject>, TextHash, std::equal_to<>>;

    // The first object of a key wins.
    void Insert(const ObjectKey& key, KFbxObject& object);
    void Replace(const ObjectKey& key, KFbxObject& object);

    // Null when there is none, or none of that class.
    KFbxObject* Find(const ObjectKey& key) const;
    template <class T>
    T* Find(const ObjectKey& key) const {
        return KFbxObjectCast<T>(Find(key));
    }

private:
    WeakObject<KFbxObject>& Slot(const ObjectKey& key);

    ByName by_name_;
    std::map<std::int64_t, WeakObject<KFbxObject>> by_id_;
};

}  // namespace zntkit::fbx
