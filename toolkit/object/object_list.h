#pragma once

namespace zntkit {

class KFbxObject;
class ObjectList;

// An object's place in one of its manager's lists.
struct ObjectLink {
    KFbxObject* object = nullptr;
    ObjectList* list = nullptr;
    ObjectLink* previous = nullptr;
    ObjectLink* next = nullptr;
};

// Objects in order of registration. Joining and leaving take constant time and never allocate, and so does
// each step of a walk by index.
class ObjectList {
public:
    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    int GetCount() const { return count_; }
    // Null when out of range.
    KFbxObject* GetAt(int index) const;
    ObjectLink* GetFirstLink() const { return first_; }

    // Takes the link out of the list that holds it, if any.
    static void Remove(ObjectLink& link);
    // Moves the link to the end of this list.
    void Append(ObjectLink& link, KFbxObject* object);

private:
    ObjectLink* first_ = nullptr;
    ObjectLink* last_ = nullptr;
    int count_ = 0;
    // Where the last access by index ended.
    mutable ObjectLink* cursor_ = nullptr;
    mutable int cursor_index_ = 0;
};

}  // namespace zntkit
