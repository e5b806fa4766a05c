#pragma once

#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

// How many objects of each type a file holds. Only KFbxStatisticsFbx takes new items; assignment copies them
// into either class.
class KFbxStatistics {
public:
    virtual ~KFbxStatistics() = default;

    virtual bool AddItem(TextView /*name*/, int /*count*/) { return false; }
    void Reset() { items_.clear(); }

    int GetNbItems() const { return static_cast<int>(items_.size()); }
    // False, with the outputs untouched, for an index out of range.
    bool GetItemPair(int index, KString& name, int& count) const;

protected:
    struct Item {
        KString name;
        int count;
    };

    std::vector<Item> items_;
};

class KFbxStatisticsFbx : public KFbxStatistics {
public:
    bool AddItem(TextView name, int count) override;
};

}  // namespace zntkit
