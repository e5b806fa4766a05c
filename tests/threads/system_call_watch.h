// Counts the calls that the program makes to map, unmap, move or advise pages, where the linker routes them
// here, and those made while the calling thread holds the lock of the library's pages; and has moves fail as
// the system's may.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zntkit::test {

struct SystemCalls {
    std::uint64_t made = 0;
    std::uint64_t under_lock = 0;
};

// Always nothing where the calls aren't watched.
SystemCalls WatchedSystemCalls();
bool WatchesSystemCalls();

// Has the system hold the pages from `start` on as a mapping apart from those before them.
void SplitMapping(void* start, std::size_t length);
// The mappings of this process that reserve addresses and hold no pages.
std::size_t CountReservedRanges();

// While one lives, every call to move pages fails. One that was to move them to a place of the caller's
// choosing unmaps that place first, as the system does when it can't charge the pages, and another mapping
// takes its first page at once, as another thread's might.
class FailingMoves {
public:
    FailingMoves();
    FailingMoves(const FailingMoves&) = delete;
    FailingMoves& operator=(const FailingMoves&) = delete;
    ~FailingMoves();

    // Of those pages, which are no one's to give back but the test's.
    std::size_t CountPagesThatCameIn() const;
    std::size_t CountPagesStillMapped() const;
};

}  // namespace zntkit::test
