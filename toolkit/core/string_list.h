#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

struct KStringListItem {
    KString text;
    std::uint64_t reference = 0;
};

// An ordered list of texts, each with a number of its owner's choosing.
class KStringList {
public:
    KStringList() = default;
    KStringList(std::initializer_list<const char*> texts);

    int GetCount() const { return static_cast<int>(items_.size()); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // "" and 0 for an index out of range.
    const KString& GetStringAt(int index) const;
    std::uint64_t GetReferenceAt(int index) const;
    // The first exact match, or -1.
    int FindIndexOf(TextView text) const;

    // Answer the index used; one above the count appends, a negative one answers -1.
    int InsertAt(int index, TextView text, std::uint64_t reference = 0);
    int Add(TextView text, std::uint64_t reference = 0) { return InsertAt(GetCount(), text, reference); }
    bool SetStringAt(int index, TextView text);
    bool RemoveAt(int index);
    void Clear() { items_.clear(); }

    // Appends the texts to `out`, joined by "~".
    void GetText(KString& out) const;
    // Replaces the items by those of a joined text. Answers the index of the last one, 0 when there is none.
    int SetText(TextView text);

private:
    std::vector<KStringListItem> items_;
};

}  // namespace zntkit
