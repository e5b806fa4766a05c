// Counts the calls that the program makes to map, unmap, move or advise pages, where the linker routes them
// here, and those made while the calling thread holds the lock of the library's pages.
#pragma once

#include <cstdint>

namespace zntkit::test {

struct SystemCalls {
    std::uint64_t made = 0;
    std::uint64_t under_lock = 0;
};

// Always nothing where the calls aren't watched.
SystemCalls WatchedSystemCalls();
bool WatchesSystemCalls();

}  // namespace zntkit::test
