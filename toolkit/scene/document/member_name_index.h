#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"
#include "toolkit/object/class_id.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {

// Finds a collection's first member of one class by name, in logarithmic time. It catches up with new members
// at each lookup, so a collection that nobody searches pays nothing. It must hear of those that leave or are
// renamed.
class MemberNameIndex {
public:
    explicit MemberNameIndex(KFbxClassId member_class) : member_class_(member_class) {}

    KFbxObject* Find(const KFbxObject& collection, TextView name);
    void OnLeft(const KFbxObject& member) noexcept;
    void OnRenamed(const KFbxObject& member) noexcept;

private:
    // A name, then the member's rank in connection order.
    using Entries = std::map<std::pair<KString, std::uint64_t>, WeakObject<KFbxObject>>;

    void CatchUp(const KFbxObject& collection);
    void Reset() noexcept;

    KFbxClassId member_class_;
    Entries entries_;
    HookMap<const KFbxObject*, Entries::iterator> entry_of_member_;
    int indexed_count_ = 0;  // more than the entries when a member is connected twice
    std::uint64_t next_rank_ = 0;
};

}  // namespace zntkit
