// FBX files that hold many sections side by side, so that the search starts deep in each: for the generations
// before version 6 every section that their reader knows, and for version 6 what the tests read only from
// fields. The tests write many small files, each about one thing.
#pragma once

#include <string>
#include <vector>

namespace zntkit::fuzz {

// In text and in binary.
std::vector<std::string> RichFbxFiles();

}  // namespace zntkit::fuzz
