#pragma once

#include <string>
#include <vector>

namespace zntkit::test {

// The mappings of this process that their owners advised to take huge pages; empty where the system shows
// none.
std::vector<std::string> RangesAdvisedForHugePages();

}  // namespace zntkit::test
