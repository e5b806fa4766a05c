#pragma once

namespace zntkit {

class KFbxObject;

// An object's neighbours in one of its manager's lists. A link names objects rather than links, so that a
// list gets from a link to its object without a pointer back in every link.
struct ObjectLink {
    KFbxObject* previous = nullptr;
    KFbxObject* next = nullptr;
};

// Objects in order of registration, threaded through one of the links that every object holds. Joining and
// leaving take constant time and never allocate, and so does each step of a walk by index.
//
// An object's link does not record which list it is in: whoever appends an object keeps track of that, so
// that the object leaves this very list and no other.
class ObjectList {
public:
    // The link in an object that this list uses.
    using LinkOf = ObjectLink& (*)(KFbxObject& object);

    explicit ObjectList(LinkOf link_of) : link_of_(link_of) {}
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    int GetCount() const { return count_; }
    // Null when out of range.
    KFbxObject* GetAt(int index) const;
    KFbxObject* GetFirst() const { return first_; }
    // Null after the last. `object` must be in this list.
    KFbxObject* GetNext(KFbxObject& object) const { return link_of_(object).next; }

    // Adds the object at the end. It must be in no list that uses the same link.
    void Append(KFbxObject& object);
    // `object` must be in this list.
    void Remove(KFbxObject& object);

private:
    LinkOf link_of_;
    KFbxObject* first_ = nullptr;
    KFbxObject* last_ = nullptr;
    int count_ = 0;
    // Where the last access by index ended.
    mutable KFbxObject* cursor_ = nullptr;
    mutable int cursor_index_ = 0;
};

}  // namespace zntkit
