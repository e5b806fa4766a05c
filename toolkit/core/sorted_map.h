#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/string.h"

namespace zntkit {

// A map that can also be walked by index, in key order. Keys may repeat; the entry added first comes first.
// Lookups answer Value{} where there is no entry.
template <class Key, class KeyView, class Value, class Less>
class SortedMap {
public:
    struct Entry {
        Key key;
        Value value;
    };

    int GetCount() const { return static_cast<int>(entries_.size()); }

    bool Add(KeyView key, Value value) {
        Entry entry{Key(key), std::move(value)};
        const auto place = std::partition_point(
            Recent(), entries_.end(), [&](const Entry& other) { return !less_(entry.key, other.key); });
        entries_.insert(place, std::move(entry));
        ++recent_count_;
        if (recent_count_ * recent_count_ > entries_.size()) SortIfNeeded();
        return true;
    }

    // `index` receives the entry's place in key order, or -1.
    Value Find(KeyView key, int* index = nullptr) const {
        const auto is_below = [&](const Entry& entry) { return less_(entry.key, key); };
        const auto settled = std::partition_point(entries_.begin(), Recent(), is_below);
        const auto recent = std::partition_point(Recent(), entries_.end(), is_below);
        const Entry* found = nullptr;
        if (settled != Recent() && !less_(key, settled->key)) {
            found = &*settled;
        } else if (recent != entries_.end() && !less_(key, recent->key)) {
            found = &*recent;
        }
        if (index) *index = found ? static_cast<int>((settled - entries_.begin()) + (recent - Recent())) : -1;
        return found ? found->value : Value{};
    }

    Value GetFromIndex(int index, Key* key = nullptr) const {
        if (!IsValidIndex(index, GetCount())) return Value{};
        SortIfNeeded();
        if (key) *key = entries_[index].key;
        return entries_[index].value;
    }

    // Null for an index out of range.
    Value* GetValueRef(int index) {
        SortIfNeeded();
        return IsValidIndex(index, GetCount()) ? &entries_[index].value : nullptr;
    }

    bool RemoveFromIndex(int index) {
        if (!IsValidIndex(index, GetCount())) return false;
        SortIfNeeded();
        entries_.erase(entries_.begin() + index);
        return true;
    }

    // An entry that holds Value{} counts as absent.
    bool Remove(KeyView key) {
        int index = -1;
        return Find(key, &index) != Value{} && RemoveFromIndex(index);
    }

    void Clear() {
        entries_.clear();
        recent_count_ = 0;
    }

    void SortIfNeeded() const {
        std::inplace_merge(entries_.begin(), Recent(), entries_.end(), EntryOrder());
        recent_count_ = 0;
    }

    auto begin() const {
        SortIfNeeded();
        return entries_.cbegin();
    }
    auto end() const { return entries_.cend(); }

protected:
    void SetOrder(Less less) {
        SortIfNeeded();
        less_ = less;
        std::stable_sort(entries_.begin(), entries_.end(), EntryOrder());
    }

private:
    auto Recent() const { return entries_.end() - recent_count_; }
    auto EntryOrder() const {
        return [this](const Entry& a, const Entry& b) { return less_(a.key, b.key); };
    }

    // Two sorted runs: additions go into the short second one, so that each moves only a few entries.
    mutable std::vector<Entry, HookAllocator<Entry>> entries_;
    mutable std::size_t recent_count_ = 0;
    Less less_{};
};

template <class Value = std::uint64_t>
class KSortedPtrMap : public SortedMap<std::uint64_t, std::uint64_t, Value, std::less<>> {};

struct NameOrder {
    bool case_sensitive = false;

    bool operator()(TextView a, TextView b) const;
};

// Ignores letter case unless told otherwise.
template <class Value = std::uint64_t>
class KSortedNameMap : public SortedMap<KString, TextView, Value, NameOrder> {
public:
    void SetCaseSensitive(bool case_sensitive) { this->SetOrder({case_sensitive}); }
};

}  // namespace zntkit
