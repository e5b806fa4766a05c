#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/mapped_block_ranges.h"

namespace zntkit::fuzz {

// Makes a finding of an input for which the library breaks a promise.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

// Once an input is done, and every loader with it, each block of the library's own pages has been freed and
// every page given back; the leak checker sees none of them, since they aren't the C library's.
inline void RequireNothingStaysMapped() {
    const std::string what = test::DescribeOwnMappedRooms();
    if (what.empty()) return;
    std::fprintf(stderr,
                 "Broken promise: nothing that the library mapped stays once its loaders are gone; "
                 "it holds %s\n",
                 what.c_str());
    std::abort();
}

}  // namespace zntkit::fuzz
