/*
 * Walks /proc/self/smaps and returns the header line of each mapping whose flags hold "hg". Where
 * that file can't be opened the loop never runs, and the list is empty.
 */
#include "tests/support/huge_page_ranges.h"

#include <cctype>
#include <fstream>

namespace zntkit::test {

std::vector<std::string> RangesAdvisedForHugePages() {
    std::ifstream mappings{"/proc/self/smaps"};
    std::vector<std::string> advised;
    std::string range;
    for (std::string line; std::getline(mappings, line);) {
        if (line.starts_with("VmFlags:")) {
            // The added space lets a flag at the line's end match too.
            if ((line + ' ').find(" hg ") != std::string::npos) advised.push_back(range);
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(':') > line.find(' ')) {
            range = line;
        }
    }
    return advised;
}

}  // namespace zntkit::test
