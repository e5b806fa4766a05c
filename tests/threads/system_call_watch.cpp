#include "tests/threads/system_call_watch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/memory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <fstream>
#include <string>
#endif

namespace zntkit::test {
namespace {

std::atomic<std::uint64_t> made = 0;
std::atomic<std::uint64_t> under_lock = 0;

std::atomic<bool> failing_moves = false;
std::atomic<bool> whole_place_came_in = false;
std::mutex pages_that_came_in_lock;
std::vector<void*> pages_that_came_in;

void Note() {
    ++made;
    if (platform::IsBlockLockHeldHere()) ++under_lock;
}

// The places that moves were to go to, refused or failed, which the system may still grow in place.
std::mutex targets_lock;
std::vector<void*> targets;

#ifndef _WIN32
void NoteTarget(void* start) {
    const std::lock_guard lock{targets_lock};
    targets.push_back(start);
}

bool IsTarget(void* start) {
    const std::lock_guard lock{targets_lock};
    return std::find(targets.begin(), targets.end(), start) != targets.end();
}
#endif

void NoteCameIn(void* page) {
    const std::lock_guard lock{pages_that_came_in_lock};
    pages_that_came_in.push_back(page);
}

}  // namespace

SystemCalls WatchedSystemCalls() {
    return {made.load(), under_lock.load()};
}

FailingMoves::FailingMoves(CameIn came_in) {
    whole_place_came_in = came_in == CameIn::kWholePlace;
    failing_moves = true;
}

// The pages that came in stay until the program ends: where the allocator gave one back, another mapping may
// lie there now. The lists go with their storage, which the test would leave in use otherwise.
FailingMoves::~FailingMoves() {
    failing_moves = false;
    std::vector<void*>().swap(pages_that_came_in);
    std::vector<void*>().swap(targets);
}

std::size_t FailingMoves::CountPagesThatCameIn() const {
    return pages_that_came_in.size();
}

#ifdef _WIN32

// Each unit of a mapping is a reservation of its own already.
void SplitMapping(void*, std::size_t) {}

namespace {

// Every region of the address space in turn, from the first.
template <class Visit>
void ForEachRegion(Visit visit) {
    MEMORY_BASIC_INFORMATION region{};
    for (const std::byte* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const std::byte*>(region.BaseAddress) + region.RegionSize) {
        visit(region);
    }
}

}  // namespace

std::size_t CountReservedRanges() {
    std::size_t reserved = 0;
    ForEachRegion([&](const MEMORY_BASIC_INFORMATION& region) { reserved += region.State == MEM_RESERVE; });
    return reserved;
}

std::size_t FailingMoves::CountPagesStillMapped() const {
    std::size_t mapped = 0;
    for (void* const page : pages_that_came_in) {
        MEMORY_BASIC_INFORMATION region{};
        mapped += VirtualQuery(page, &region, sizeof region) == sizeof region && region.State == MEM_COMMIT;
    }
    return mapped;
}

}  // namespace zntkit::test

// The linker sends this program's calls through the import table here.
extern "C" {

extern decltype(&VirtualAlloc) __real___imp_VirtualAlloc;
extern decltype(&VirtualFree) __real___imp_VirtualFree;

namespace {

// Pages can't move here, so a block grows in place where the pages after it are free: the first place asked
// for by address while FailingMoves lives is where another mapping takes a page first. That mapping is
// read-only, so that what a test leaves of it isn't taken for the library's pages, which are written.
LPVOID WINAPI WatchedVirtualAlloc(LPVOID address, SIZE_T length, DWORD type, DWORD protection) {
    zntkit::test::Note();
    if (address && zntkit::test::failing_moves.exchange(false)) {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        const SIZE_T taken = zntkit::test::whole_place_came_in ? length : system.dwPageSize;
        if (void* const came_in =
                __real___imp_VirtualAlloc(address, taken, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY)) {
            zntkit::test::NoteCameIn(came_in);
        } else if (MEMORY_BASIC_INFORMATION region{};
                   VirtualQuery(address, &region, sizeof region) == sizeof region &&
                   region.State != MEM_FREE) {
            // A mapping that lay there already, as the page that the case before left, came in just as well.
            zntkit::test::NoteCameIn(address);
        }
    }
    return __real___imp_VirtualAlloc(address, length, type, protection);
}

BOOL WINAPI WatchedVirtualFree(LPVOID address, SIZE_T length, DWORD type) {
    zntkit::test::Note();
    return __real___imp_VirtualFree(address, length, type);
}

}  // namespace

decltype(&VirtualAlloc) __wrap___imp_VirtualAlloc = WatchedVirtualAlloc;
decltype(&VirtualFree) __wrap___imp_VirtualFree = WatchedVirtualFree;

}  // extern "C"

#else

void SplitMapping(void* start, std::size_t length) {
    madvise(start, length, MADV_NOHUGEPAGE);
}

std::size_t CountReservedRanges() {
    std::ifstream mappings{"/proc/self/maps"};
    std::size_t reserved = 0;
    for (std::string line; std::getline(mappings, line);) {
        reserved += line.find(" ---p ") != std::string::npos;
    }
    return reserved;
}

std::size_t FailingMoves::CountPagesStillMapped() const {
    std::size_t mapped = 0;
    for (void* const page : pages_that_came_in) {
        unsigned char resident = 0;
        mapped += mincore(page, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), &resident) == 0;
    }
    return mapped;
}

namespace {

std::atomic<bool> refusing_moves = false;

struct Range {
    void* start = nullptr;
    std::size_t length = 0;
};
std::mutex refused_targets_lock;
std::vector<Range> refused_targets;

void NoteRefusedTarget(void* start, std::size_t length) {
    const std::lock_guard lock{refused_targets_lock};
    refused_targets.push_back({start, length});
}

}  // namespace

RefusedMoves::RefusedMoves() {
    refusing_moves = true;
}

RefusedMoves::~RefusedMoves() {
    refusing_moves = false;
    std::vector<Range>().swap(refused_targets);
    std::vector<void*>().swap(targets);
}

std::size_t RefusedMoves::CountTargets() const {
    return refused_targets.size();
}

std::size_t RefusedMoves::CountTargetsStillMapped() const {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t mapped = 0;
    for (const Range& target : refused_targets) {
        std::vector<unsigned char> resident((target.length + page - 1) / page);
        mapped += mincore(target.start, target.length, resident.data()) == 0;
    }
    return mapped;
}

}  // namespace zntkit::test

extern "C" {

void* __real_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset);
int __real_munmap(void* address, std::size_t length);
void* __real_mremap(void* address, std::size_t length, std::size_t new_length, int flags, ...);
int __real_madvise(void* address, std::size_t length, int advice);

void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset) {
    zntkit::test::Note();
    return __real_mmap(address, length, protection, flags, file, offset);
}

int __wrap_munmap(void* address, std::size_t length) {
    zntkit::test::Note();
    return __real_munmap(address, length);
}

void* __wrap_mremap(void* address, std::size_t length, std::size_t new_length, int flags, ...) {
    zntkit::test::Note();
    void* new_address = nullptr;
    if (flags & MREMAP_FIXED) {
        std::va_list rest;
        va_start(rest, flags);
        new_address = va_arg(rest, void*);
        va_end(rest);
    }
    const bool refusing = zntkit::test::refusing_moves;
    if ((!refusing && !zntkit::test::failing_moves) ||
        (!(flags & MREMAP_FIXED) && zntkit::test::IsTarget(address))) {
        return __real_mremap(address, length, new_length, flags, new_address);
    }
    if (flags & MREMAP_FIXED) zntkit::test::NoteTarget(new_address);
    if (refusing) {
        if (flags & MREMAP_FIXED) zntkit::test::NoteRefusedTarget(new_address, new_length);
        errno = ENOMEM;
        return MAP_FAILED;
    }
    if (flags & MREMAP_FIXED) {
        __real_munmap(new_address, new_length);
        const std::size_t taken =
            zntkit::test::whole_place_came_in ? new_length : static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* const came_in = __real_mmap(new_address, taken, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (came_in != MAP_FAILED) zntkit::test::NoteCameIn(came_in);
    }
    errno = ENOMEM;
    return MAP_FAILED;
}

int __wrap_madvise(void* address, std::size_t length, int advice) {
    zntkit::test::Note();
    return __real_madvise(address, length, advice);
}

}  // extern "C"

#endif
