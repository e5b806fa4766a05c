#pragma once

#include "toolkit/object/connection/connection_side.h"
#include "toolkit/object/plug.h"
#include "toolkit/object/property/property_handle.h"

namespace zntkit {

// The objects of class T on one side of a property, in connection order. A live view that copies nothing: a
// loop over it sees objects that are connected meanwhile, and one that disconnects objects should walk a
// snapshot.
template <class T, ConnectionSide kSide>
class ConnectedObjects {
public:
    struct End {};

    class Iterator {
    public:
        explicit Iterator(const ConnectedObjects& objects) : objects_(objects), current_(objects[0]) {}
        T* operator*() const { return current_; }
        void operator++() { current_ = objects_[++index_]; }
        bool operator==(End) const { return current_ == nullptr; }

    private:
        const ConnectedObjects& objects_;
        T* current_;
        int index_ = 0;
    };

    explicit ConnectedObjects(const KFbxPropertyHandle& property) : property_(property) {}

    int GetCount() const {
        return kSide == ConnectionSide::kSources ? property_.GetSrcObjectCountByClass(T::ClassId)
                                                 : property_.GetDstObjectCountByClass(T::ClassId);
    }
    // Null when out of range.
    T* operator[](int index) const {
        return KFbxObjectCast<T>(kSide == ConnectionSide::kSources
                                     ? property_.GetSrcObjectByClass(T::ClassId, index)
                                     : property_.GetDstObjectByClass(T::ClassId, index));
    }
    Iterator begin() const { return Iterator(*this); }
    End end() const { return {}; }

private:
    KFbxPropertyHandle property_;
};

template <class T>
using SourcesOf = ConnectedObjects<T, ConnectionSide::kSources>;
template <class T>
using DestinationsOf = ConnectedObjects<T, ConnectionSide::kDestinations>;

}  // namespace zntkit
