#include "platform/memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/common/block_count.h"
#include "platform/common/c_library_heap.h"
#include "platform/common/page_mapping.h"
#include "platform/lasting_blocks.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZNT_BLOCKS_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZNT_BLOCKS_POISONED 1
#endif
#endif

#ifdef ZNT_BLOCKS_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace zntkit::platform {
namespace {

constexpr std::size_t kHugePage = pages::kAlignment;

// A block of a middling size shares a slab of huge pages with others of its class; a larger block is mapped
// alone. Smaller blocks are the C library's, which serves them well. A huge page that holds any block is
// resident whole, so each class is only a half or a third larger than the one before: were it twice as large,
// a block would leave a quarter of its room unused on average, and up to half. A slab is one huge page unless
// that leaves a quarter of it unused, as two blocks of 768 KiB would.
struct SizeClass {
    std::size_t size;
    std::size_t pages;  // huge pages of a slab
};

constexpr std::size_t kKibibyte = 1024;
constexpr std::size_t kMebibyte = kKibibyte * kKibibyte;
constexpr SizeClass kClasses[] = {
    {64 * kKibibyte, 1},  {96 * kKibibyte, 1},  {128 * kKibibyte, 1},
    {192 * kKibibyte, 1}, {256 * kKibibyte, 1}, {384 * kKibibyte, 1},
    {512 * kKibibyte, 1}, {768 * kKibibyte, 3}, {1024 * kKibibyte, 1},
};
constexpr int kClassCount = static_cast<int>(std::size(kClasses));
constexpr std::size_t kSmallestPooled = kClasses[0].size;
constexpr std::size_t kLargestPooled = kClasses[kClassCount - 1].size;
// Every class's size is a multiple of this, and so is the place of every pooled block, since its slab starts
// on a huge page. The C library's blocks lie on such a boundary about once in two thousand.
constexpr std::size_t kPooledAlignment = 32 * kKibibyte;
static_assert(std::all_of(std::begin(kClasses), std::end(kClasses), [](const SizeClass& size_class) {
    return size_class.size % kPooledAlignment == 0;
}));

constexpr std::size_t SlabLength(int size_class) {
    return kClasses[size_class].pages * kHugePage;
}

constexpr std::size_t BlocksPerSlab(int size_class) {
    return SlabLength(size_class) / kClasses[size_class].size;
}

// A slab keeps which of its blocks are used in 32 bits, and shares its pages with at least one other block.
static_assert([] {
    for (int size_class = 0; size_class < kClassCount; ++size_class) {
        if (BlocksPerSlab(size_class) < 2 || BlocksPerSlab(size_class) > 32) return false;
    }
    return true;
}());

std::size_t ClassSize(int size_class) {
    return kClasses[size_class].size;
}

// kClassCount for a block larger than every class.
int ClassOf(std::size_t size) {
    int size_class = 0;
    while (size_class < kClassCount && ClassSize(size_class) < size) {
        ++size_class;
    }
    return size_class;
}

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

std::size_t RoundUpToHugePage(std::size_t length) {
    return (length + kHugePage - 1) / kHugePage * kHugePage;
}

const std::byte* At(const void* block, std::size_t offset) {
    return static_cast<const std::byte*>(block) + offset;
}

// The address sanitizer knows nothing of the blocks carved from pages that the library maps, so it is told:
// the bytes that no block uses may not be touched, so that a read past a block's end or after it was freed is
// caught as in the C library's blocks. Pages go back to the system marked usable again, since what is mapped
// there next is another's, and they are marked only while no other thread can take them.
void MarkUnusable([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef ZNT_BLOCKS_POISONED
    ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void MarkUsable([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef ZNT_BLOCKS_POISONED
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

// A block that used `old_size` bytes of its room now uses `size`.
void MarkResized(const void* block, std::size_t old_size, std::size_t size) noexcept {
    if (size > old_size) {
        MarkUsable(At(block, old_size), size - old_size);
    } else {
        MarkUnusable(At(block, size), old_size - size);
    }
}

// A block that uses the front of its room, and the rest of which may hold anything marked.
void MarkBlock(const void* block, std::size_t size, std::size_t room) noexcept {
    MarkUnusable(block, room);
    MarkUsable(block, size);
}

// Pages that were freed stay mapped for the next block while a loader lives, but only so many: what they hold
// of the system's memory is resident, and no block uses it. They may reach what the blocks in use hold, since
// a load frees its largest arrays (the file, what a reader decoded) just before it makes the frame's, of
// about their size. A piece too short for the next mapping grows into it, or makes way for it, so that
// keeping adds nothing to a load's peak. A lone block freed and allocated again keeps at least its huge page,
// and no more, since pages kept while the C library's heap grows add to the peak.
constexpr std::size_t kLeastKept = 2 * kMebibyte;
// Of pieces kept: a few dozen is far more than the arrays of one load, and a search of them costs little.
constexpr std::size_t kMostKept = 32;

// No thread's number is zero, so a zero held in a constant stands for no thread.
std::size_t ThisThread() noexcept {
    return pages::CurrentThread();
}

// The system's lock of the tables, of which there is one, and which thread holds it. It guards little work at
// a time, and never a call to the system.
class Lock {
public:
    void lock() noexcept {
        pages::LockTables();
        owner_.store(ThisThread(), std::memory_order_relaxed);
    }
    void unlock() noexcept {
        owner_.store(0, std::memory_order_relaxed);
        pages::UnlockTables();
    }
    bool IsHeldHere() const noexcept { return owner_.load(std::memory_order_relaxed) == ThisThread(); }

private:
    std::atomic<std::size_t> owner_ = 0;
};

// Pages that the library mapped, from a start on a huge page. Without initializers of its members, so that
// the room for them that every allocation and free sets aside costs nothing until it is used.
struct Mapping {
    std::uintptr_t base;
    std::size_t length;

    void* Start() const { return reinterpret_cast<void*>(base); }
};

// Without the lock held.
void GiveBack(const Mapping& mapping) noexcept {
    MarkUsable(mapping.Start(), mapping.length);
    pages::Unmap(mapping.Start(), mapping.length);
}

// What a call gives back to the system once it has let go of the lock.
class Returns {
public:
    Returns() noexcept = default;
    Returns(const Returns&) = delete;
    Returns& operator=(const Returns&) = delete;
    ~Returns() {
        for (std::size_t i = 0; i < count_; ++i) {
            GiveBack(mappings_[i]);
        }
    }

    void Add(const Mapping& mapping) { mappings_[count_++] = mapping; }

private:
    // Every piece kept, the one that a call frees, and the room that the tables leave; unset past the count.
    Mapping mappings_[kMostKept + 2];
    std::size_t count_ = 0;
};

// Where a block of the library's own memory lies.
struct Place {
    void* base = nullptr;
    std::size_t length = 0;  // of the mapping, or of the class of a pooled block
    int slab = -1;           // for a pooled block
    int index = 0;           // within the slab
};

// Every mapping that holds blocks, by its start: a block mapped alone, or a huge page of a slab that holds
// blocks of one class; and the pieces kept for reuse. The table of mappings and the records of slabs hold as
// many as are in use, however long a host keeps its blocks: they start in the object itself, which needs no
// construction and no destructor, so that the first blocks need no mapping and a block freed while the
// library unloads still finds its place; once they fill, they move to pages of their own twice as large,
// which go back once no mapping is left. One lock guards it all, and every call to the system is made outside
// it; a block of the C library that can't be one of these is told apart without it. The lock and the system's
// calls may each set the thread's error, which every call keeps as it found it.
class Mappings {
public:
    // Null when the class has no room and the system maps no slab, or no room for the tables to hold it.
    void* TakePooled(int size_class) noexcept {
        const pages::ThreadErrorKept error;
        {
            const std::lock_guard lock{lock_};
            if (void* const block = TakeFromSlab(size_class)) return block;
        }
        bool fresh = false;
        const std::optional<Mapping> pages = TakePages(SlabLength(size_class), fresh);
        if (!pages) return nullptr;
        Returns returns;
        std::unique_lock lock{lock_};
        if (MakeRoom(lock, kClasses[size_class].pages, /*slab=*/true, returns))
            return AddSlab(size_class, *pages);
        Release(*pages, returns);
        return nullptr;
    }

    // A block mapped alone; `fresh` tells whether its pages are new, and so zero. Null when the system maps
    // no pages for it, or no room for the tables to hold it.
    void* TakeAlone(std::size_t length, bool& fresh) noexcept {
        const pages::ThreadErrorKept error;
        const std::optional<Mapping> pages = TakePages(length, fresh);
        if (!pages) return nullptr;
        Returns returns;
        std::unique_lock lock{lock_};
        if (MakeRoom(lock, 1, /*slab=*/false, returns)) {
            AddAlone(*pages);
            return pages->Start();
        }
        Release(*pages, returns);
        return nullptr;
    }

    // Nothing for a block that isn't the library's own.
    std::optional<Place> Find(const void* block) noexcept {
        if (!MayBeOwn(block)) return std::nullopt;
        const pages::ThreadErrorKept error;
        const std::lock_guard lock{lock_};
        return Locate(block);
    }

    // False for a block that isn't the library's own.
    bool Free(const void* block) noexcept {
        if (!MayBeOwn(block)) return false;
        const pages::ThreadErrorKept error;
        Returns returns;
        const std::lock_guard lock{lock_};
        const std::optional<Place> place = Locate(block);
        if (!place) return false;
        // Once the block is back in its slab or its pages are kept, another thread may take them.
        MarkUnusable(block, place->length);
        if (place->slab >= 0) {
            if (const std::optional<Mapping> emptied = FreePooled(*place)) Release(*emptied, returns);
        } else {
            const Mapping mapping{Address(place->base), place->length};
            Take(mapping.base);
            in_use_ -= mapping.length;
            Release(mapping, returns);
        }
        Trim(returns);
        LeaveEmptyRoom(returns);
        return true;
    }

    // For a mapping that keeps its start and gives up the pages past its new end. The blocks in use now hold
    // less, and so may the pieces kept.
    void Shorten(const Place& place, std::size_t new_length) noexcept {
        const pages::ThreadErrorKept error;
        Returns returns;
        const std::lock_guard lock{lock_};
        room_.entries[Find(Address(place.base))].length = new_length;
        in_use_ -= place.length - new_length;
        returns.Add({Address(place.base) + new_length, place.length - new_length});
        Trim(returns);
    }

    // Moves the pages of a mapping into a longer one without copying them; null when the system can't, and
    // the mapping then stands as it was. The mapping leaves the table meanwhile, since its old start may be
    // mapped anew as soon as the pages have moved, and keeps its room there, so that it comes back without
    // asking for more. Either way every byte of it is left usable, for the caller to mark.
    void* Extend(const Place& place, std::size_t new_length) noexcept {
        const pages::ThreadErrorKept error;
        {
            const std::lock_guard lock{lock_};
            Take(Address(place.base));
            ++moving_;
            in_use_ -= place.length;
        }
        MarkUsable(place.base, place.length);
        void* const moved = pages::Extend(place.base, place.length, new_length);
        const std::lock_guard lock{lock_};
        --moving_;
        if (moved) {
            Add(Address(moved), new_length, -1);
            CountInUse(new_length);
        } else {
            Add(Address(place.base), place.length, -1);
            CountInUse(place.length);
        }
        return moved;
    }

    void AddKeeper() noexcept {
        const pages::ThreadErrorKept error;
        const std::lock_guard lock{lock_};
        ++keepers_;
    }

    // The last keeper gives every piece kept back.
    void RemoveKeeper() noexcept {
        const pages::ThreadErrorKept error;
        Returns returns;
        const std::lock_guard lock{lock_};
        --keepers_;
        Trim(returns);
    }

    bool IsLockHeldHere() const noexcept { return lock_.IsHeldHere(); }

    std::size_t TakePeakRise() noexcept {
        const pages::ThreadErrorKept error;
        const std::lock_guard lock{lock_};
        const std::size_t rise = peak_ - peak_base_;
        peak_ = peak_base_ = in_use_;
        return rise;
    }

    std::size_t List(MappedRoom* rooms, std::size_t capacity) noexcept {
        const pages::ThreadErrorKept error;
        const std::lock_guard lock{lock_};
        std::size_t count = 0;
        const auto list = [&](std::uintptr_t start, std::size_t length, bool kept) {
            if (count < capacity) rooms[count] = {reinterpret_cast<const void*>(start), length, kept};
            ++count;
        };
        for (std::size_t slot = 0; slot < room_.Capacity(); ++slot) {
            const Entry& entry = room_.entries[slot];
            if (entry.length == 0) continue;
            if (entry.slab < 0) {
                list(entry.base, entry.length, false);
                continue;
            }
            // A slab of several huge pages has an entry for each, and its blocks are listed from the first.
            const Slab& record = room_.slabs[entry.slab];
            if (entry.base != record.base) continue;
            const std::size_t size = ClassSize(record.size_class);
            for (std::uint32_t used = record.used; used != 0; used &= used - 1) {
                list(record.base + std::countr_zero(used) * size, size, false);
            }
        }
        for (std::size_t i = 0; i < kept_count_; ++i) {
            list(kept_[i].base, kept_[i].length, true);
        }
        return count;
    }

    std::uint64_t Steps() noexcept {
        const pages::ThreadErrorKept error;
        const std::lock_guard lock{lock_};
        return steps_;
    }

private:
    // At least the length, from a kept piece that holds it, else from the longest piece kept grown to it,
    // else new. Only new pages are zero. A piece that can't grow makes way for the new pages, so that keeping
    // adds nothing to what a load has resident. Every byte is unusable until a block takes it, as are those
    // of every piece kept.
    std::optional<Mapping> TakePages(std::size_t length, bool& fresh) noexcept {
        fresh = false;
        std::optional<Mapping> shorter;
        {
            const std::lock_guard lock{lock_};
            if (const std::optional<Mapping> kept = TakeKept(length)) return kept;
            shorter = TakeLongest();
        }
        if (shorter) {
            MarkUsable(shorter->Start(), shorter->length);
            if (void* const grown = pages::Extend(shorter->Start(), shorter->length, length)) {
                MarkUnusable(grown, length);
                return Mapping{Address(grown), length};
            }
            pages::Unmap(shorter->Start(), shorter->length);
        }
        void* const base = pages::Map(length);
        if (!base) return std::nullopt;
        MarkUnusable(base, length);
        fresh = true;
        return Mapping{Address(base), length};
    }

    static constexpr int kNone = -1;

    // An entry of length 0 is empty, as those of pages just mapped are.
    struct Entry {
        std::uintptr_t base = 0;
        std::size_t length = 0;
        int slab = -1;
    };

    // A slab with a free block is in the list of its class; a slab record that holds none is in the list of
    // free records.
    struct Slab {
        std::uintptr_t base = 0;
        int size_class = 0;
        std::uint32_t used = 0;  // a bit for each block
        int previous = kNone;
        int next = kNone;
    };

    // Where the table and the records of slabs lie, and how many each holds.
    struct Room {
        Entry* entries = nullptr;
        int capacity_bits = 0;
        Slab* slabs = nullptr;
        int most_slabs = 0;
        Mapping pages;  // none for the first room, which lies in the object itself

        std::size_t Capacity() const { return std::size_t{1} << capacity_bits; }
        // The table's probing needs a quarter of it free.
        std::size_t MostEntries() const { return Capacity() / 4 * 3; }
    };

    static constexpr int kFirstCapacityBits = 12;
    static constexpr int kFirstMostSlabs = 1024;

    constexpr Room FirstRoom() {
        return {.entries = first_entries_,
                .capacity_bits = kFirstCapacityBits,
                .slabs = first_slabs_,
                .most_slabs = kFirstMostSlabs,
                .pages = {}};
    }

    // A mapped room has a record for each entry that its table may hold, so that its records never run out
    // before its table does.
    static std::size_t RoomLength(int capacity_bits) {
        const std::size_t capacity = std::size_t{1} << capacity_bits;
        return RoundUpToHugePage(capacity * sizeof(Entry) + capacity / 4 * 3 * sizeof(Slab));
    }

    static Room RoomIn(void* pages, int capacity_bits) {
        auto* const entries = static_cast<Entry*>(pages);
        const std::size_t capacity = std::size_t{1} << capacity_bits;
        return {.entries = entries,
                .capacity_bits = capacity_bits,
                .slabs = reinterpret_cast<Slab*>(entries + capacity),
                .most_slabs = static_cast<int>(capacity / 4 * 3),
                .pages = {Address(pages), RoomLength(capacity_bits)}};
    }

    // Room for so many entries more, and for the record of one more slab where it is to hold one. A mapping
    // that is moving keeps the room of its entry while it is out of the table.
    bool HasRoom(std::size_t entries, bool slab) const {
        if (count_ + moving_ + entries > room_.MostEntries()) return false;
        return !slab || free_records_ != kNone || used_records_ < room_.most_slabs;
    }

    // Makes the room that HasRoom asks for, with the lock held on the way in and out; false where the system
    // maps none. Larger room is mapped with the lock let go, while another thread may move the tables, to
    // larger room or back to the first, so they go to whichever room is the larger. A move takes a step for
    // each slot and record of the room it leaves, and comes only once the table has filled twice as many
    // slots as at the move before, so that shared among them its cost stays the same however many there are.
    bool MakeRoom(std::unique_lock<Lock>& lock, std::size_t entries, bool slab, Returns& returns) {
        std::optional<Mapping> unused;
        while (!HasRoom(entries, slab)) {
            const int capacity_bits = room_.capacity_bits + 1;
            lock.unlock();
            if (unused) GiveBack(*unused);
            void* const pages = pages::Map(RoomLength(capacity_bits));
            lock.lock();
            unused.reset();
            if (!pages) return false;
            const Room larger = RoomIn(pages, capacity_bits);
            unused = capacity_bits > room_.capacity_bits ? MoveInto(larger) : larger.pages;
        }
        if (unused) returns.Add(*unused);
        return true;
    }

    // Each record keeps its number, which the lists of slabs and the entries hold. The first room is left
    // empty for when the tables come back to it; the pages of a mapped one are answered.
    std::optional<Mapping> MoveInto(const Room& larger) {
        const Room old = room_;
        std::copy_n(old.slabs, used_records_, larger.slabs);
        steps_ += static_cast<std::uint64_t>(used_records_);
        room_ = larger;
        for (std::size_t slot = 0; slot < old.Capacity(); ++slot) {
            Entry& entry = old.entries[slot];
            ++steps_;
            if (entry.length == 0) continue;
            room_.entries[Find(entry.base)] = entry;
            entry = {};
        }
        if (old.pages.length == 0) return std::nullopt;
        return old.pages;
    }

    // Once no mapping is left, and so no slab either, the tables go back to the first room, and the pages of
    // theirs to the system.
    void LeaveEmptyRoom(Returns& returns) {
        if (count_ != 0 || moving_ != 0 || room_.pages.length == 0) return;
        returns.Add(room_.pages);
        room_ = FirstRoom();
        used_records_ = 0;
        free_records_ = kNone;
    }

    // Fibonacci hashing of the number of the mapping's first huge page, to so many bits.
    static std::size_t Hash(std::uintptr_t base, int bits) {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>((std::uint64_t{base / kHugePage} * kGoldenRatio) >> (64 - bits));
    }

    std::size_t Home(std::uintptr_t base) const { return Hash(base, room_.capacity_bits); }

    std::size_t Next(std::size_t slot) const { return (slot + 1) & (room_.Capacity() - 1); }

    std::size_t Distance(std::size_t from, std::size_t to) const {
        return (to - from) & (room_.Capacity() - 1);
    }

    static std::uintptr_t RegionOf(const void* block) { return Address(block) / kHugePage * kHugePage; }

    static std::uint32_t Full(int size_class) {
        return ~std::uint32_t{0} >> (32 - BlocksPerSlab(size_class));
    }

    // The counts by which most of the C library's blocks are told from pooled ones without the lock. A move
    // of the tables must not pull them from under a reader, so they lie in the object itself and their number
    // is fixed: once slabs outnumber them they tell little, and it is the few of the C library's blocks that
    // lie on kPooledAlignment that take the lock to be told apart.
    static constexpr int kRegionCountBits = 12;

    static std::size_t RegionCount(std::uintptr_t region) { return Hash(region, kRegionCountBits); }

    // A mapping alone starts on a huge page, and a pooled block lies on kPooledAlignment in a region that
    // holds a slab. Nearly no block of the C library does either.
    bool MayBeOwn(const void* block) const {
        if (!block || Address(block) % kPooledAlignment != 0) return false;
        return Address(block) % kHugePage == 0 ||
               slab_regions_[RegionCount(RegionOf(block))].load(std::memory_order_acquire) != 0;
    }

    void CountSlabRegion(std::uintptr_t base, bool added) {
        std::atomic<std::uint32_t>& count = slab_regions_[RegionCount(base)];
        if (added) {
            count.fetch_add(1, std::memory_order_release);
        } else {
            count.fetch_sub(1, std::memory_order_release);
        }
    }

    std::optional<Place> Locate(const void* block) const {
        const Entry& entry = room_.entries[Find(RegionOf(block))];
        if (entry.length == 0) return std::nullopt;
        if (entry.slab < 0) {
            if (entry.base != Address(block)) return std::nullopt;
            return Place{.base = reinterpret_cast<void*>(entry.base), .length = entry.length};
        }
        const Slab& record = room_.slabs[entry.slab];
        const std::size_t size = ClassSize(record.size_class);
        const std::size_t offset = Address(block) - record.base;
        if (offset % size != 0 || offset / size >= BlocksPerSlab(record.size_class)) return std::nullopt;
        return Place{.base = reinterpret_cast<void*>(record.base),
                     .length = size,
                     .slab = entry.slab,
                     .index = static_cast<int>(offset / size)};
    }

    // Each huge page of a slab has an entry of its own, so that a block finds its slab from the page it
    // starts in.
    template <class Visit>
    static void ForEachRegion(const Slab& record, Visit visit) {
        for (std::size_t page = 0; page < kClasses[record.size_class].pages; ++page) {
            visit(record.base + page * kHugePage);
        }
    }

    // The lists of slabs with room and of free records.
    int& Head(int list) { return list == kClassCount ? free_records_ : with_room_[list]; }

    void Link(int slab, int list) {
        Slab& record = room_.slabs[slab];
        record.previous = kNone;
        record.next = Head(list);
        if (record.next != kNone) room_.slabs[record.next].previous = slab;
        Head(list) = slab;
    }

    void Unlink(int slab, int list) {
        Slab& record = room_.slabs[slab];
        (record.previous == kNone ? Head(list) : room_.slabs[record.previous].next) = record.next;
        if (record.next != kNone) room_.slabs[record.next].previous = record.previous;
    }

    // From the first slab of the class that has room; null when none has.
    void* TakeFromSlab(int size_class) {
        const int slab = with_room_[size_class];
        if (slab == kNone) return nullptr;
        Slab& record = room_.slabs[slab];
        const int index = std::countr_one(record.used);
        record.used |= std::uint32_t{1} << index;
        if (record.used == Full(size_class)) Unlink(slab, size_class);
        return reinterpret_cast<std::byte*>(record.base) + index * ClassSize(size_class);
    }

    // Makes a slab of the mapping, for which there is room, and takes its first block.
    void* AddSlab(int size_class, const Mapping& mapping) {
        int slab = free_records_;
        if (slab == kNone) {
            slab = used_records_++;
        } else {
            Unlink(slab, kClassCount);
        }
        room_.slabs[slab] = {.base = mapping.base, .size_class = size_class};
        ForEachRegion(room_.slabs[slab], [&](std::uintptr_t region) {
            Add(region, kHugePage, slab);
            CountSlabRegion(region, /*added=*/true);
        });
        CountInUse(mapping.length);
        Link(slab, size_class);
        return TakeFromSlab(size_class);
    }

    // For which there is room.
    void AddAlone(const Mapping& mapping) {
        Add(mapping.base, mapping.length, -1);
        CountInUse(mapping.length);
    }

    // The slab's pages once its last block is freed.
    std::optional<Mapping> FreePooled(const Place& place) {
        Slab& record = room_.slabs[place.slab];
        if (record.used == Full(record.size_class)) Link(place.slab, record.size_class);
        record.used &= ~(std::uint32_t{1} << place.index);
        if (record.used != 0) return std::nullopt;

        const Mapping pages{record.base, SlabLength(record.size_class)};
        Unlink(place.slab, record.size_class);
        ForEachRegion(record, [&](std::uintptr_t region) {
            Take(region);
            CountSlabRegion(region, /*added=*/false);
        });
        record = {};
        Link(place.slab, kClassCount);
        in_use_ -= pages.length;
        return pages;
    }

    void CountInUse(std::size_t length) {
        in_use_ += length;
        peak_ = std::max(peak_, in_use_);
    }

    std::size_t KeptBound() const { return keepers_ == 0 ? 0 : std::max(kLeastKept, in_use_); }

    // Pages that no block holds any more: kept while there is room, else given back.
    void Release(const Mapping& mapping, Returns& returns) {
        if (kept_count_ < kMostKept && kept_bytes_ + mapping.length <= KeptBound()) {
            Keep(mapping);
        } else {
            returns.Add(mapping);
        }
    }

    // The system lays mappings side by side, so pieces kept next to each other become one that a longer block
    // can take. Each piece kept was joined to its neighbours when it came, so there is at most one on each
    // side.
    void Join(Mapping& mapping) {
        for (std::size_t i = 0; i < kept_count_;) {
            const Mapping& kept = kept_[i];
            if (kept.base + kept.length != mapping.base && mapping.base + mapping.length != kept.base) {
                ++i;
                continue;
            }
            mapping = {std::min(kept.base, mapping.base), kept.length + mapping.length};
            kept_bytes_ -= kept.length;
            std::copy(kept_ + i + 1, kept_ + kept_count_, kept_ + i);
            --kept_count_;
        }
    }

    std::optional<Mapping> TakeLongest() {
        if (kept_count_ == 0) return std::nullopt;
        --kept_count_;
        kept_bytes_ -= kept_[kept_count_].length;
        return kept_[kept_count_];
    }

    // The largest pieces go first, since they are the least likely to fit the next block.
    void Trim(Returns& returns) {
        while (kept_bytes_ > KeptBound()) {
            returns.Add(*TakeLongest());
        }
    }

    // In order of length, so that a block takes the shortest piece that holds it; of equal ones, the last
    // freed, whose pages are the likeliest to be in the processor's caches.
    void Keep(Mapping mapping) {
        Join(mapping);
        Mapping* const end = kept_ + kept_count_;
        Mapping* const place =
            std::lower_bound(kept_, end, mapping.length,
                             [](const Mapping& kept, std::size_t length) { return kept.length < length; });
        std::copy_backward(place, end, end + 1);
        *place = mapping;
        ++kept_count_;
        kept_bytes_ += mapping.length;
    }

    // The front of the shortest kept piece that holds the length; what lies past the huge page where that
    // length ends stays kept.
    std::optional<Mapping> TakeKept(std::size_t length) {
        Mapping* const end = kept_ + kept_count_;
        Mapping* const found = std::lower_bound(
            kept_, end, length, [](const Mapping& kept, std::size_t length) { return kept.length < length; });
        if (found == end) return std::nullopt;
        Mapping taken = *found;
        std::copy(found + 1, end, found);
        --kept_count_;
        kept_bytes_ -= taken.length;
        if (const std::size_t front = RoundUpToHugePage(length); front < taken.length) {
            Keep({taken.base + front, taken.length - front});
            taken.length = front;
        }
        return taken;
    }

    // The slot that holds base, or the empty one where its run ends.
    std::size_t Find(std::uintptr_t base) const {
        std::size_t slot = Home(base);
        for (++steps_; room_.entries[slot].length != 0 && room_.entries[slot].base != base; ++steps_) {
            slot = Next(slot);
        }
        return slot;
    }

    void Add(std::uintptr_t base, std::size_t length, int slab) {
        room_.entries[Find(base)] = {base, length, slab};
        ++count_;
    }

    // A removal moves the rest of its run back rather than leaving a mark.
    void Take(std::uintptr_t base) {
        Entry* const entries = room_.entries;
        std::size_t hole = Find(base);
        if (entries[hole].length == 0) return;
        for (std::size_t next = Next(hole); entries[next].length != 0; next = Next(next)) {
            ++steps_;
            // An entry may fill the hole unless its run starts after the hole.
            if (Distance(Home(entries[next].base), next) >= Distance(hole, next)) {
                entries[hole] = entries[next];
                hole = next;
            }
        }
        entries[hole] = {};
        --count_;
    }

    Lock lock_;
    Entry first_entries_[std::size_t{1} << kFirstCapacityBits] = {};
    Slab first_slabs_[kFirstMostSlabs] = {};
    Room room_ = FirstRoom();
    std::size_t count_ = 0;
    std::size_t moving_ = 0;  // mappings out of the table while their pages move
    int used_records_ = 0;    // those before it have been used
    int free_records_ = kNone;
    std::array<int, kClassCount> with_room_ = [] {
        std::array<int, kClassCount> heads{};
        heads.fill(kNone);
        return heads;
    }();
    // The slabs whose huge pages have each count.
    std::atomic<std::uint32_t> slab_regions_[std::size_t{1} << kRegionCountBits] = {};
    // The slots and records looked at or moved, for tests.
    mutable std::uint64_t steps_ = 0;

    std::size_t in_use_ = 0;  // the length of every mapping in the table
    // The most that in_use_ reached since the peak was last asked for, and what it was then.
    std::size_t peak_ = 0;
    std::size_t peak_base_ = 0;
    int keepers_ = 0;
    Mapping kept_[kMostKept] = {};
    std::size_t kept_count_ = 0;
    std::size_t kept_bytes_ = 0;
};

constinit Mappings mappings;

// The blocks in use. Every allocation and free passes here, on every thread, so the count is kept in stripes
// of their own cache lines, a thread's by where its stack lies, which tells threads apart without a call; a
// block may be freed on another stripe than it was counted on, and only the sum means anything.
class BlockCount {
public:
    void Change(std::ptrdiff_t change) noexcept {
        const int local = 0;
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        const std::uint64_t region = reinterpret_cast<std::uintptr_t>(&local) >> kStackRegionBits;
        stripes_[(region * kGoldenRatio) >> (64 - kStripeBits)].count.fetch_add(change,
                                                                                std::memory_order_relaxed);
    }

    std::size_t Sum() const noexcept {
        std::ptrdiff_t sum = 0;
        for (const Stripe& stripe : stripes_) {
            sum += stripe.count.load(std::memory_order_relaxed);
        }
        return static_cast<std::size_t>(sum);
    }

private:
    // Threads' stacks lie at least this far apart.
    static constexpr int kStackRegionBits = 16;
    static constexpr int kStripeBits = 4;

    struct alignas(64) Stripe {
        std::atomic<std::ptrdiff_t> count = 0;
    };
    Stripe stripes_[1 << kStripeBits] = {};
};

constinit BlockCount blocks_in_use;
// Of those, the blocks that last as long as the process.
constinit std::atomic<std::ptrdiff_t> lasting_blocks = 0;

// The threads that keep the blocks that they make for good, each with the change that its blocks made to the
// count meanwhile, which the blocks of other threads leave alone. A few places are plenty: a thread keeps
// blocks only while it builds a table of the process.
class LastingSpans {
public:
    static constexpr int kNone = -1;

    // The place of this thread's span, which it may already have; none where every place is taken.
    int Open() noexcept {
        const std::size_t thread = ThisThread();
        for (int place = 0; place < kPlaces; ++place) {
            if (spans_[place].thread.load(std::memory_order_relaxed) == thread) {
                ++spans_[place].depth;
                return place;
            }
        }
        // A place taken here was let go by another thread's last close, whose count of its depth went first.
        for (int place = 0; place < kPlaces; ++place) {
            std::size_t free = 0;
            if (spans_[place].thread.compare_exchange_strong(free, thread, std::memory_order_acquire,
                                                             std::memory_order_relaxed)) {
                spans_[place].depth = 1;
                open_.fetch_add(1, std::memory_order_relaxed);
                return place;
            }
        }
        return kNone;
    }

    // Once the outermost span of the thread closes, its blocks leave the count for good.
    void Close(int place) noexcept {
        if (place == kNone) return;
        Span& span = spans_[place];
        if (--span.depth > 0) return;
        lasting_blocks.fetch_add(span.change.exchange(0, std::memory_order_relaxed),
                                 std::memory_order_relaxed);
        open_.fetch_sub(1, std::memory_order_relaxed);
        span.thread.store(0, std::memory_order_release);
    }

    // A thread sees its own span open, in the order of its own calls, and no other thread's is its own.
    void Note(std::ptrdiff_t change) noexcept {
        if (open_.load(std::memory_order_relaxed) == 0) return;
        const std::size_t thread = ThisThread();
        for (Span& span : spans_) {
            if (span.thread.load(std::memory_order_relaxed) == thread) {
                span.change.fetch_add(change, std::memory_order_relaxed);
                return;
            }
        }
    }

private:
    static constexpr int kPlaces = 8;

    struct alignas(64) Span {
        std::atomic<std::size_t> thread = 0;
        std::atomic<std::ptrdiff_t> change = 0;
        int depth = 0;  // only its thread's
    };
    std::atomic<int> open_ = 0;
    Span spans_[kPlaces] = {};
};

constinit LastingSpans lasting_spans;

void CountChange(std::ptrdiff_t change) noexcept {
    blocks_in_use.Change(change);
    lasting_spans.Note(change);
}

void* Counted(void* block) noexcept {
    if (block) CountChange(1);
    return block;
}

// Null when the system maps nothing apart or has no room, and the C library is asked instead. `fresh` tells
// whether the block is zero.
void* MapBlock(std::size_t size, bool& fresh) {
    fresh = false;
    const std::size_t length = pages::MappedLength(size);
    if (length == 0) return nullptr;
    void* const block =
        size <= kLargestPooled ? mappings.TakePooled(ClassOf(size)) : mappings.TakeAlone(length, fresh);
    if (block) MarkUsable(block, size);
    return block;
}

void* MapBlock(std::size_t size) {
    bool fresh = false;
    return MapBlock(size, fresh);
}

void* MoveBlock(void* block, std::size_t kept, std::size_t size) {
    void* const moved = AllocateBlock(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(kept, size));
    FreeBlock(block);
    return moved;
}

void* ResizeMappedBlock(const Place& place, std::size_t old_size, std::size_t size) {
    const std::size_t used = std::min(old_size, place.length);
    // The pages past the new end of a block mapped alone go back to the system.
    const std::size_t new_length = size > kLargestPooled ? pages::MappedLength(size) : 0;
    if (new_length == 0 || new_length > place.length) {
        if (void* const moved = new_length == 0 ? nullptr : mappings.Extend(place, new_length)) {
            MarkBlock(moved, size, new_length);
            return moved;
        }
        if (new_length != 0) MarkBlock(place.base, used, place.length);
        return MoveBlock(place.base, used, size);
    }
    MarkResized(place.base, used, size);
    if (new_length < place.length) mappings.Shorten(place, new_length);
    return place.base;
}

}  // namespace

void CountBlocks(std::ptrdiff_t change) noexcept {
    CountChange(change);
}

void* AllocateBlock(std::size_t size) noexcept {
    if (size >= kSmallestPooled) {
        if (void* const block = MapBlock(size)) return Counted(block);
    }
    return Counted(c_library::Allocate(size));
}

void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept {
    if (item_size != 0 && count > SIZE_MAX / item_size) return nullptr;
    const std::size_t size = count * item_size;
    if (size >= kSmallestPooled) {
        // Pages kept for reuse, and every pooled block, may have been used before.
        if (bool fresh = false; void* const block = MapBlock(size, fresh)) {
            return Counted(fresh ? block : std::memset(block, 0, size));
        }
    }
    return Counted(c_library::AllocateZeroed(count, item_size));
}

void* ResizeBlock(void* block, std::size_t old_size, std::size_t size) noexcept {
    if (!block) return AllocateBlock(size);
    if (size == 0) {
        FreeBlock(block);
        return nullptr;
    }
    if (const std::optional<Place> place = mappings.Find(block)) {
        if (place->slab < 0) return ResizeMappedBlock(*place, old_size, size);
        // A pooled block stays while the size keeps to its class.
        const std::size_t used = std::min(old_size, place->length);
        if (ClassOf(size) != ClassOf(place->length)) return MoveBlock(block, used, size);
        MarkResized(block, used, size);
        return block;
    }
    if (size < kSmallestPooled) return c_library::Resize(block, size);

    void* const mapped = MapBlock(size);
    if (!mapped) return c_library::Resize(block, size);
    std::memcpy(mapped, block, std::min(old_size, size));
    c_library::Free(block);
    return mapped;
}

void FreeBlock(void* block) noexcept {
    if (!block) return;
    CountChange(-1);
    if (!mappings.Free(block)) c_library::Free(block);
}

PageKeeper::PageKeeper() noexcept {
    mappings.AddKeeper();
}

PageKeeper::~PageKeeper() {
    mappings.RemoveKeeper();
}

bool IsMappedBlock(const void* block) noexcept {
    return mappings.Find(block).has_value();
}

std::size_t ListMappedRooms(MappedRoom* rooms, std::size_t capacity) noexcept {
    return mappings.List(rooms, capacity);
}

std::size_t TakeMappedPeakRise() noexcept {
    return mappings.TakePeakRise();
}

std::size_t CountBlocksInUse() noexcept {
    return blocks_in_use.Sum() - static_cast<std::size_t>(lasting_blocks.load(std::memory_order_relaxed));
}

LastingBlocks::LastingBlocks() noexcept : place_{lasting_spans.Open()} {}

LastingBlocks::~LastingBlocks() {
    lasting_spans.Close(place_);
}

bool MapsBlocksApart() noexcept {
    return pages::MappedLength(1) != 0;
}

bool IsBlockLockHeldHere() noexcept {
    return mappings.IsLockHeldHere();
}

std::uint64_t CountTableSteps() noexcept {
    return mappings.Steps();
}

}  // namespace zntkit::platform
