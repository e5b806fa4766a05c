#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "toolkit/core/memory.h"

namespace zntkit {

struct KFbxPropertyEntry;

// Indexes the properties that one page defines by parent and by name, so that neither walks nor finds scan
// the page. It points into the entries, which must outlive it.
class PropertyOutline {
public:
    // The children of each parent by name: the parent's id and the name, hashed as one message.
    using NameKey = std::pair<int, std::string_view>;
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const noexcept {
            return KeyedHashNumberAndBytes(static_cast<std::uint32_t>(key.first), key.second.data(),
                                           key.second.size());
        }
    };
    using NameTable = std::unordered_multimap<NameKey, int, NameKeyHash, std::equal_to<NameKey>,
                                              HookAllocator<std::pair<const NameKey, int>>>;

    // Changes nothing when it throws.
    void Add(int id, const KFbxPropertyEntry& entry);
    void Remove(int id, const KFbxPropertyEntry& entry);

    // The lowest id above `after` among the parent's children, or -1.
    int GetNextChild(int parent_id, int after) const;

    // Calls `visit` with the id of each child of exactly that name, in no particular order.
    template <class Visitor>
    void ForEachNamed(int parent_id, std::string_view name, Visitor visit) const {
        for (auto [named, end] = names_.equal_range({parent_id, name}); named != end; ++named)
            visit(named->second);
    }

private:
    std::set<std::pair<int, int>> children_;  // parent id, id
    NameTable names_;
};

}  // namespace zntkit
