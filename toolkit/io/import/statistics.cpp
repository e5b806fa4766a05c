/*
 * Stores name and count pairs in the order added, keeping repeated names as separate items, and
 * checks the index before reading one back.
 */
#include "toolkit/io/import/statistics.h"

#include "toolkit/core/numbers.h"

namespace zntkit {

bool KFbxStatistics::GetItemPair(int index, KString& name, int& count) const {
    if (!IsValidIndex(index, items_.size())) return false;
    name = items_[index].name;
    count = items_[index].count;
    return true;
}

bool KFbxStatisticsFbx::AddItem(TextView name, int count) {
    items_.push_back({name, count});
    return true;
}

}  // namespace zntkit
