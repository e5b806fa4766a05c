/*
 * Threads objects into a doubly linked list and serves access by index from the nearest of three
 * places: the first object, the last, or the cursor left by the previous access.
 */
#include "toolkit/object/object_list.h"

#include <cstdlib>

namespace zntkit {

KFbxObject* ObjectList::GetAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    if (!cursor_ || index < std::abs(index - cursor_index_)) {
        cursor_ = first_;
        cursor_index_ = 0;
    }
    // With 100 objects and the cursor at 40, index 90 is reached from the end in 9 steps, not 50.
    if (count_ - 1 - index < index - cursor_index_) {
        cursor_ = last_;
        cursor_index_ = count_ - 1;
    }
    for (; cursor_index_ < index; ++cursor_index_) {
        cursor_ = link_of_(*cursor_).next;
    }
    for (; cursor_index_ > index; --cursor_index_) {
        cursor_ = link_of_(*cursor_).previous;
    }
    return cursor_;
}

void ObjectList::Remove(KFbxObject& object) {
    ObjectLink& link = link_of_(object);
    if (cursor_ == &object) {
        cursor_ = link.previous;
        --cursor_index_;
    } else if (link.next) {
        // The removed object may stand before the cursor, whose index would then be one too high.
        cursor_ = nullptr;
    }
    (link.previous ? link_of_(*link.previous).next : first_) = link.next;
    (link.next ? link_of_(*link.next).previous : last_) = link.previous;
    --count_;
    link = {};
}

void ObjectList::Append(KFbxObject& object) {
    link_of_(object) = {last_, nullptr};
    (last_ ? link_of_(*last_).next : first_) = &object;
    last_ = &object;
    ++count_;
}

}  // namespace zntkit
