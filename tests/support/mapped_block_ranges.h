#pragma once

#include <string>
#include <vector>

namespace zntkit::test {

// The mappings of this process that hold pages of the kind that the library maps for its blocks, of its own
// copy and of any other: on Linux those advised to take huge pages, on Windows the reservations that start on
// a boundary of 2 MiB and are committed whole in units of it.
std::vector<std::string> RangesOfMappedBlocks();

}  // namespace zntkit::test
