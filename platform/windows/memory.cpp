// Large pages need a privilege that hosts don't hold, so the pages here are the system's ordinary ones.
//
// The system frees a reservation only whole, from its start, while the allocator gives back the tail of a
// mapping, the back of a piece that it splits, and two pieces laid side by side in one call. So every length
// is a whole number of units of kAlignment, and a mapping is one reservation for each unit, laid side by
// side: any run of its units goes back unit by unit. What a unit commits past the end of a block counts
// against the system's commit limit, but no page of it is resident until it is touched, and nothing touches
// it. Pages can't move here, so a mapping grows only in place, and the allocator copies a block that can't.
#include <windows.h>

#include <cstdint>

#include "platform/common/page_mapping.h"

namespace zntkit::platform::pages {
namespace {

constexpr std::size_t kUnit = kAlignment;

constinit SRWLOCK tables_lock = SRWLOCK_INIT;

// Another thread may take a place between its finding and its mapping, and the search goes on; only threads
// that map without pause could take it this many times.
constexpr int kMostPlacesTried = 64;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

std::byte* UnitAt(void* base, std::size_t index) {
    return static_cast<std::byte*>(base) + index * kUnit;
}

void UnmapUnits(void* base, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        VirtualFree(UnitAt(base, index), 0, MEM_RELEASE);
    }
}

// Zero-filled units from the start on, each a reservation of its own; false, with none of them left, where
// one of those addresses is taken or the system can't commit them.
bool MapUnits(void* start, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        if (!VirtualAlloc(UnitAt(start, index), kUnit, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
            const DWORD reason = GetLastError();
            UnmapUnits(start, index);
            SetLastError(reason);
            return false;
        }
    }
    return true;
}

// A start on the boundary where the length is free for now: a unit more is reserved, and given back at once.
void* FindPlace(std::size_t length) {
    void* const span = VirtualAlloc(nullptr, length + kUnit, MEM_RESERVE, PAGE_NOACCESS);
    if (!span) return nullptr;
    VirtualFree(span, 0, MEM_RELEASE);
    return reinterpret_cast<void*>(RoundUp(reinterpret_cast<std::uintptr_t>(span), kUnit));
}

}  // namespace

std::size_t MappedLength(std::size_t size) noexcept {
    if (size == 0 || size > PTRDIFF_MAX / 2) return 0;
    return RoundUp(size, kUnit);
}

void* Map(std::size_t length) noexcept {
    const std::size_t count = RoundUp(length, kUnit) / kUnit;
    for (int tried = 0; tried < kMostPlacesTried; ++tried) {
        void* const start = FindPlace(count * kUnit);
        if (!start) return nullptr;
        if (MapUnits(start, count)) return start;
        // Where the system has no memory to commit, another place has none either.
        if (GetLastError() != ERROR_INVALID_ADDRESS) return nullptr;
    }
    return nullptr;
}

void Unmap(void* base, std::size_t length) noexcept {
    UnmapUnits(base, RoundUp(length, kUnit) / kUnit);
}

void* Extend(void* base, std::size_t length, std::size_t new_length) noexcept {
    const std::size_t count = RoundUp(length, kUnit) / kUnit;
    const std::size_t new_count = RoundUp(new_length, kUnit) / kUnit;
    if (new_count <= count) return base;
    return MapUnits(UnitAt(base, count), new_count - count) ? base : nullptr;
}

// No thread's number is 0, which is the system's idle process.
std::size_t CurrentThread() noexcept {
    return GetCurrentThreadId();
}

void LockTables() noexcept {
    AcquireSRWLockExclusive(&tables_lock);
}

void UnlockTables() noexcept {
    ReleaseSRWLockExclusive(&tables_lock);
}

ThreadErrorKept::ThreadErrorKept() noexcept : error_{GetLastError()} {}

ThreadErrorKept::~ThreadErrorKept() {
    SetLastError(error_);
}

}  // namespace zntkit::platform::pages
