#include "toolkit/object/object_list.h"

#include <cstdlib>

namespace zntkit {

KFbxObject* ObjectList::GetAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    if (!cursor_ || index < std::abs(index - cursor_index_)) {
        cursor_ = first_;
        cursor_index_ = 0;
    }
    if (count_ - 1 - index < index - cursor_index_) {
        cursor_ = last_;
        cursor_index_ = count_ - 1;
    }
    for (; cursor_index_ < index; ++cursor_index_) {
        cursor_ = cursor_->next;
    }
    for (; cursor_index_ > index; --cursor_index_) {
        cursor_ = cursor_->previous;
    }
    return cursor_->object;
}

void ObjectList::Remove(ObjectLink& link) {
    ObjectList* list = link.list;
    if (!list) return;
    if (list->cursor_ == &link) {
        list->cursor_ = link.previous;
        --list->cursor_index_;
    } else if (link.next) {
        list->cursor_ = nullptr;
    }
    (link.previous ? link.previous->next : list->first_) = link.next;
    (link.next ? link.next->previous : list->last_) = link.previous;
    --list->count_;
    link = {};
}

void ObjectList::Append(ObjectLink& link, KFbxObject* object) {
    Remove(link);
    link = {object, this, last_, nullptr};
    (last_ ? last_->next : first_) = &link;
    last_ = &link;
    ++count_;
}

}  // namespace zntkit
