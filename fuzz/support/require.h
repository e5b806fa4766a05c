#pragma once

#include <cstdio>
#include <cstdlib>

namespace zntkit::fuzz {

// Makes a finding of an input for which the library breaks a promise.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace zntkit::fuzz
