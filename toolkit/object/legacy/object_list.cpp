/*
 * Keeps object handles in order and asks an observer before each change. Insertions, replacements
 * and removals follow one path: check the index, ask through Tell, change items_, tell again with
 * the index used. The observer may alter the list while it answers, so an index is checked or
 * clamped once more after the question. Clearing is asked about once for the whole list, with no
 * word afterwards.
 */
#include "toolkit/object/legacy/object_list.h"

#include <utility>

#include "toolkit/core/numbers.h"

namespace zntkit {

void KGenericObjectList::Destroy() {
    Clear(false);
    KObject::Destroy();
}

bool KGenericObjectList::Tell(KChangeCode code, HdlKObject handle, int index) {
    // A deleted observer reads as null through the Watch, so the list's own OnListChange answers
    // instead.
    auto* observer = dynamic_cast<KObject*>(static_cast<KPlug*>(observer_));
    return (observer ? observer : this)->OnListChange(*this, code, handle.GetKObject(), index);
}

HdlKObject KGenericObjectList::GetAt(int index) const {
    return IsValidIndex(index, GetCount()) ? items_[index] : HdlKObject();
}

HdlKObject KGenericObjectList::FindByFullName(TextView full_name) const {
    for (const HdlKObject handle : items_) {
        KObject* object = handle.GetKObject();
        if (object && full_name == object->GetFullName()) return handle;
    }
    return {};
}

int KGenericObjectList::InsertAt(int index, HdlKObject handle) {
    if (index < 0 || !Tell(KChangeCode::kAdding, handle, index)) return -1;
    // Clamped only after the question, as the observer may have shortened the list. With 3 items,
    // index 10 is asked about as 10 but used and announced as 3.
    index = std::min(index, GetCount());
    items_.insert(items_.begin() + index, handle);
    Tell(KChangeCode::kAdded, handle, index);
    return index;
}

int KGenericObjectList::SetAt(int index, HdlKObject handle) {
    // The observer may shorten the list while it is asked.
    if (!IsValidIndex(index, GetCount()) || !Tell(KChangeCode::kAdding, handle, index) || index >= GetCount())
        return -1;
    items_[index] = handle;
    Tell(KChangeCode::kAdded, handle, index);
    return index;
}

int KGenericObjectList::AddAll(const KGenericObjectList& other) {
    int added = 0;
    // A copy, since `other` may be this list.
    for (const HdlKObject handle : std::vector(other.items_))
        added += Add(handle) >= 0;
    return added;
}

bool KGenericObjectList::RemoveUnlessVetoed(int index) {
    if (!IsValidIndex(index, GetCount()) || !Tell(KChangeCode::kRemoving, items_[index], index) ||
        index >= GetCount())
        return false;
    items_.erase(items_.begin() + index);
    return true;
}

bool KGenericObjectList::Remove(HdlKObject handle) {
    int index = GetCount() - 1;
    while (index >= 0 && items_[index] != handle)
        --index;
    // Without a match the search ends at -1, which is turned down here before the observer is
    // asked.
    if (!RemoveUnlessVetoed(index)) return false;
    Tell(KChangeCode::kRemoved, handle, index);
    return true;
}

bool KGenericObjectList::RemoveAt(int index) {
    // Fetched first, because after the erasure this index belongs to the next item.
    const HdlKObject handle = GetAt(index);
    return RemoveUnlessVetoed(index) && Tell(KChangeCode::kRemoved, handle, index);
}

void KGenericObjectList::Clear(bool delete_objects) {
    if (items_.empty() || !Tell(KChangeCode::kClearing, {}, -1)) return;
    // Emptied before the first Release, so code that runs during a deletion finds an empty list.
    const std::vector<HdlKObject> items = std::exchange(items_, {});
    if (!delete_objects) return;
    for (auto handle = items.rbegin(); handle != items.rend(); ++handle) {
        if (KPlug* plug = handle->GetPlug()) plug->Release();
    }
}

}  // namespace zntkit
