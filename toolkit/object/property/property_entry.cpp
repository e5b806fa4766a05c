#include "toolkit/object/property/property_entry.h"

#include "toolkit/core/numbers.h"

namespace zntkit {

int EnumList::Add(TextView text) {
    // Growing first keeps the two containers in step when memory runs out.
    if (order_.size() == order_.capacity()) order_.reserve(2 * order_.size() + 4);
    const auto [stored, added] = texts_.emplace(text);
    if (!added) return -1;
    order_.push_back(stored->c_str());
    return GetCount() - 1;
}

const char* EnumList::Get(int index) const {
    return IsValidIndex(index, order_.size()) ? order_[index] : nullptr;
}

}  // namespace zntkit
