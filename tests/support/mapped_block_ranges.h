#pragma once

#include <string>
#include <vector>

namespace zntkit::test {

// The mappings of this process that hold pages of the kind that the library maps for its blocks, of its own
// copy and of any other: on Linux those advised to take huge pages that start on one and are mapped with
// reserve, on Windows the
// reservations that start on a boundary of 2 MiB and are committed whole in units of it.
std::vector<std::string> RangesOfMappedBlocks();

// What this program's own copy of the allocator holds in the pages that it mapped, in words: each block in
// use and each piece kept, with its room and its start. Empty when it holds nothing.
std::string DescribeOwnMappedRooms();

// That and the process's mappings of the kind, which those of every copy of the library are, a line each;
// empty when there are none.
std::string DescribeWhatStaysMapped();

}  // namespace zntkit::test
