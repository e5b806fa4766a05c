#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "toolkit/core/memory.h"

namespace zntkit {

// An ordered map with unique keys. A node keeps its address until it is removed.
template <class Key, class Value, class Less = std::less<Key>>
class KRedBlackTree {
public:
    using Node = std::pair<const Key, Value>;

    int GetCount() const { return static_cast<int>(nodes_.size()); }
    auto begin() { return nodes_.begin(); }
    auto end() { return nodes_.end(); }
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

    // Null when the key is absent.
    Node* Find(const Key& key) { return const_cast<Node*>(std::as_const(*this).Find(key)); }
    const Node* Find(const Key& key) const {
        const auto found = nodes_.find(key);
        return found == nodes_.end() ? nullptr : &*found;
    }

    // The key's node and whether it is new; a key that is present keeps its value.
    std::pair<Node*, bool> Insert(Key key, Value value = {}) {
        const auto [position, inserted] = nodes_.try_emplace(std::move(key), std::move(value));
        return {&*position, inserted};
    }

    // Takes a node of this tree, or null.
    void Remove(const Node* node) {
        if (node) nodes_.erase(nodes_.find(node->first));
    }
    void Clear() { nodes_.clear(); }

private:
    std::map<Key, Value, Less, HookAllocator<Node>> nodes_;
};

using KMapTree = KRedBlackTree<std::uint64_t, std::uint64_t>;

}  // namespace zntkit
