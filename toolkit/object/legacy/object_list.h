#pragma once

#include <vector>

#include "toolkit/object/legacy/object.h"

namespace zntkit {

// An ordered list of handles to objects that it doesn't own; the handle of a deleted object stays in it.
// An observer is asked before every change, which it may veto, and told afterwards.
class KGenericObjectList : public KObject {
public:
    ~KGenericObjectList() override { DestroyOnce(); }

    KPlugTypeId GetTypeId() const override { return KPlugTypeId::kGenericObjectList; }
    void Release() override { ReleaseIfReleasable(); }
    void Destroy() override;

    // Without an observer, or once it is gone, the list observes itself.
    void SetObserver(KObject* observer) { observer_.Reset(observer); }

    int GetCount() const { return static_cast<int>(items_.size()); }
    // An empty handle where there is none.
    HdlKObject GetAt(int index) const;
    HdlKObject FindByFullName(TextView full_name) const;

    // Answer the index used, or -1 after a veto or for a bad index. Inserting past the end appends.
    int Add(HdlKObject handle) { return InsertAt(GetCount(), handle); }
    int InsertAt(int index, HdlKObject handle);
    int SetAt(int index, HdlKObject handle);
    // Answers how many were not vetoed.
    int AddAll(const KGenericObjectList& other);

    // Removes the last occurrence.
    bool Remove(HdlKObject handle);
    // Once the item is removed, answers what the observer says to that.
    bool RemoveAt(int index);
    void Clear(bool delete_objects);

private:
    bool Tell(KChangeCode code, HdlKObject handle, int index);
    bool RemoveUnlessVetoed(int index);

    std::vector<HdlKObject> items_;
    Watch observer_;
};

class KObjectList : public KGenericObjectList {
public:
    ~KObjectList() override { DestroyOnce(); }

    KPlugTypeId GetTypeId() const override { return KPlugTypeId::kObjectList; }
};

}  // namespace zntkit
