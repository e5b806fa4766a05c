/*
 * Keeps weak references to objects in two maps, one by name and one by id, with the key's variant
 * choosing between them.
 */
#include "toolkit/readers/fbx/common/object_map.h"

namespace zntkit::fbx {
namespace {

template <class Map, class Key>
KFbxObject* FindIn(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second.Get() : nullptr;
}

}  // namespace

// Adds an empty entry for a new key, copying the borrowed name.
WeakObject<KFbxObject>& ObjectMap::Slot(const ObjectKey& key) {
    const auto* name = std::get_if<std::string_view>(&key);
    return name ? by_name_[KString(*name)] : by_id_[std::get<std::int64_t>(key)];
}

void ObjectMap::Insert(const ObjectKey& key, KFbxObject& object) {
    if (WeakObject<KFbxObject>& slot = Slot(key); !slot) slot = &object;
}

void ObjectMap::Replace(const ObjectKey& key, KFbxObject& object) {
    Slot(key) = &object;
}

// Looks up without adding an entry, unlike Slot.
KFbxObject* ObjectMap::Find(const ObjectKey& key) const {
    const auto* name = std::get_if<std::string_view>(&key);
    return name ? FindIn(by_name_, *name) : FindIn(by_id_, std::get<std::int64_t>(key));
}

}  // namespace zntkit::fbx
