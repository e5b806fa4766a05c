// Files before version 6 that hold every section that their reader knows, side by side, so that the search
// starts deep in each. The tests write many small ones, each about one thing.
#pragma once

#include <string>
#include <vector>

namespace zntkit::fuzz {

// Both generations, in text and in binary.
std::vector<std::string> LegacyFbxFiles();

}  // namespace zntkit::fuzz
