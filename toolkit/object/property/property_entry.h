#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/object/property/data_type.h"
#include "toolkit/object/property/value.h"

namespace zntkit {

// The distinct item names of an enum property, in the order they were added.
class EnumList {
public:
    using Texts = HookSet<HookString>;

    // The new index, or -1 when the list has that text already.
    int Add(TextView text);
    int GetCount() const { return static_cast<int>(order_.size()); }
    // Null for an index out of range. The text stays valid as the list grows.
    const char* Get(int index) const;

private:
    Texts texts_;
    std::vector<const char*> order_;
};

// The definition of a property, which a template shares with all its instances.
struct KFbxPropertyEntry {
    HookString name;
    int parent_id = -1;
    KFbxValueKind kind = eValueUndefined;
    KFbxTypeHandle type;  // invalid for the root of a type or class template

    HookString label;
    int user_tag = 0;
    void* user_pointer = nullptr;
    std::optional<KFbxPropertyValue> minimum;
    std::optional<KFbxPropertyValue> maximum;
    std::unique_ptr<EnumList> enum_list;

    // A class's set-up has bound a member to it, so it is the first property of its name.
    bool declared = false;
};

}  // namespace zntkit
