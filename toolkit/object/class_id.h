#pragma once

#include <atomic>

#include "toolkit/object/built_in_class.h"

namespace zntkit {

class KFbxManager;
class KFbxObject;
class KFbxPropertyHandle;

// Allocates an object of one class, which the manager then names and constructs.
using ClassCreator = KFbxObject* (*)();

// What files call a class.
struct ClassFileNames {
    const char* type = "";
    const char* sub_type = "";
    const char* prefix = "";
};

// What a class id points at. Every thread reads it without a lock, hence the atomics.
struct ClassRecord {
    constexpr ClassRecord(const char* class_name, ClassRecord* parent_record, ClassFileNames names = {})
        : name(class_name),
          parent(parent_record),
          registered_names(names),
          type(names.type),
          sub_type(names.sub_type),
          prefix(names.prefix) {}

    const char* const name;
    ClassRecord* const parent;
    const ClassFileNames registered_names;
    std::atomic<const char*> type;
    std::atomic<const char*> sub_type;
    std::atomic<const char*> prefix;
    std::atomic<ClassCreator> creator{nullptr};
};

extern constinit ClassRecord built_in_classes[kBuiltInClassCount];

// The identity of a registered class. The null id answers "", false, null or 0 to everything. An id from
// KFbxManager::RegisterClass is good until the last manager is destroyed; a built-in one always is.
class KFbxClassId {
public:
    constexpr KFbxClassId() = default;
    constexpr KFbxClassId(BuiltInClass built_in) : record_(&built_in_classes[static_cast<int>(built_in)]) {}
    constexpr explicit KFbxClassId(ClassRecord* record) : record_(record) {}

    bool operator==(const KFbxClassId&) const = default;
    bool IsValid() const { return record_ != nullptr; }
    ClassRecord* GetRecord() const { return record_; }
    KFbxClassId GetParent() const { return KFbxClassId(record_ ? record_->parent : nullptr); }

    // Follows the registered parents, which need not be the C++ bases.
    bool Is(KFbxClassId other) const {
        for (const ClassRecord* record = record_; record; record = record->parent) {
            if (record == other.record_) return true;
        }
        return false;
    }

    const char* GetName() const { return record_ ? record_->name : ""; }
    // With `inherit`, a class without a type name answers its nearest ancestor's.
    const char* GetFbxFileTypeName(bool inherit = false) const;
    const char* GetFbxFileSubTypeName() const;
    // The class's own prefix, or its nearest ancestor's.
    const char* GetNameSpacePrefix() const;
    bool SetFbxFileTypeName(const char* name) const;
    bool SetFbxFileSubTypeName(const char* name) const;
    void SetNameSpacePrefix(const char* prefix) const;

    // Fills the class's creator slot. Any thread may do so, any number of times.
    void SetCreator(ClassCreator creator) const;
    // The class's own creator, or its nearest ancestor's.
    ClassCreator FindCreator() const;
    // Whether this is a built-in class with a C++ class of its own.
    bool HasOwnType() const;
    KFbxObject* CreateObject(KFbxManager* manager, const char* name,
                             const KFbxObject* source = nullptr) const;

    // Templates and instance counts are kept per manager, so loaders on different threads share no property.
    KFbxPropertyHandle* GetClassTemplate(KFbxManager& manager) const;
    int AddInstance(KFbxManager& manager) const;
    int RemoveInstance(KFbxManager& manager) const;

    // Takes the class out of the registry and makes this id null.
    void Destroy();

private:
    ClassRecord* record_ = nullptr;
};

}  // namespace zntkit
