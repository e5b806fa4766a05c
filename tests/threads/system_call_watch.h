// Counts the calls that the program makes to map, unmap, move or advise pages, which the linker routes here,
// and those made while the calling thread holds the lock of the library's pages; and has blocks fail to grow
// as the system may have them fail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zntkit::test {

struct SystemCalls {
    std::uint64_t made = 0;
    std::uint64_t under_lock = 0;
};

SystemCalls WatchedSystemCalls();

// Has the system hold the pages from `start` on as a mapping apart from those before them. Where each unit of
// a mapping is a reservation of its own, from one on a unit's boundary they are already.
void SplitMapping(void* start, std::size_t length);
// The mappings of this process that reserve addresses and hold no pages.
std::size_t CountReservedRanges();

// While one lives, a block can't grow where it lies. Where the system moves pages, every call to move them
// fails; one that was to move them to a place of the caller's choosing unmaps that place first, as the system
// does when it can't charge the pages, and another mapping takes its first page or the whole of it at once,
// as another thread's might. Where pages can't move, another mapping takes the first page or the whole of the
// first place that is asked for by its address, as another thread's might: the pages right after a block
// that is to grow. A place that a move was to go to may still grow where it lies.
class FailingMoves {
public:
    enum class CameIn { kFirstPage, kWholePlace };

    explicit FailingMoves(CameIn came_in = CameIn::kFirstPage);
    FailingMoves(const FailingMoves&) = delete;
    FailingMoves& operator=(const FailingMoves&) = delete;
    ~FailingMoves();

    // Of those pages, which are no one's to give back but the test's.
    std::size_t CountPagesThatCameIn() const;
    std::size_t CountPagesStillMapped() const;
};

#ifndef _WIN32
// While one lives, no block can grow where it lies, and every move of pages to a place of the caller's
// choosing is refused as the system refuses one that would take the process near its limit of mappings:
// before it unmaps that place, which may still grow where it lies.
class RefusedMoves {
public:
    RefusedMoves();
    RefusedMoves(const RefusedMoves&) = delete;
    RefusedMoves& operator=(const RefusedMoves&) = delete;
    ~RefusedMoves();

    // Of the places that the moves were to go to.
    std::size_t CountTargets() const;
    std::size_t CountTargetsStillMapped() const;
};
#endif

}  // namespace zntkit::test
