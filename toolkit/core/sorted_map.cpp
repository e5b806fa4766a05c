#include "toolkit/core/sorted_map.h"

#include "toolkit/core/ascii.h"

namespace zntkit {

bool NameOrder::operator()(TextView a, TextView b) const {
    return (case_sensitive ? a.compare(b) : ascii::CompareNoCase(a, b)) < 0;
}

}  // namespace zntkit
