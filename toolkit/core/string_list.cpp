/*
 * Keeps ordered texts with their numbers in one vector, and converts the texts to and from a
 * single one joined by '~'. Indexes are checked before the vector is touched, so a bad one gives a
 * fallback value or leaves the list unchanged. The joined form carries neither references nor
 * escapes: after SetText the references are 0, and an item that contained '~' doesn't come back
 * whole.
 */
#include "toolkit/core/string_list.h"

#include <algorithm>

#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

constexpr char kItemSeparator = '~';

}  // namespace

KStringList::KStringList(std::initializer_list<const char*> texts) {
    items_.reserve(texts.size());
    for (const char* text : texts)
        Add(text);
}

const KString& KStringList::GetStringAt(int index) const {
    // The result refers into the vector, so don't keep it across an insertion or removal.
    return *KStringGetStaticEmptyIfNull(IsValidIndex(index, GetCount()) ? &items_[index].text : nullptr);
}

std::uint64_t KStringList::GetReferenceAt(int index) const {
    return IsValidIndex(index, GetCount()) ? items_[index].reference : 0;
}

int KStringList::FindIndexOf(TextView text) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (items_[index].text == text) return index;
    }
    return -1;
}

int KStringList::InsertAt(int index, TextView text, std::uint64_t reference) {
    if (index < 0) return -1;
    index = std::min(index, GetCount());
    items_.insert(items_.begin() + index, KStringListItem{text, reference});
    return index;
}

bool KStringList::SetStringAt(int index, TextView text) {
    if (!IsValidIndex(index, GetCount())) return false;
    items_[index].text = text;
    return true;
}

bool KStringList::RemoveAt(int index) {
    if (!IsValidIndex(index, GetCount())) return false;
    items_.erase(items_.begin() + index);
    return true;
}

void KStringList::GetText(KString& out) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (index > 0) out += kItemSeparator;
        out += items_[index].text.CStr();
    }
}

int KStringList::SetText(TextView text) {
    // Built aside, because the text may be that of an item.
    KStringList list;
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view item = rest.substr(0, rest.find(kItemSeparator));
        list.Add(item);
        // The last item has no separator after it, so the step is capped at what is left. "a~~b"
        // gives three items, "a~" just one.
        rest.remove_prefix(std::min(item.size() + 1, rest.size()));
    }
    *this = std::move(list);
    return std::max(GetCount() - 1, 0);
}

}  // namespace zntkit
