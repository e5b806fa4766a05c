#include "platform/memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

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

// A thread's id can't be held in a constant; its hash can, and no thread's is zero.
std::size_t ThisThread() noexcept {
    return std::hash<std::thread::id>{}(std::this_thread::get_id());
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

// Pages that the library mapped, from a start on a huge page.
struct Mapping {
    std::uintptr_t base = 0;
    std::size_t length = 0;

    void* Start() const { return reinterpret_cast<void*>(base); }
};

// What a call gives back to the system once it has let go of the lock.
class Returns {
public:
    Returns() noexcept = default;
    Returns(const Returns&) = delete;
    Returns& operator=(const Returns&) = delete;
    ~Returns() {
        for (std::size_t i = 0; i < count_; ++i) {
            MarkUsable(mappings_[i].Start(), mappings_[i].length);
            pages::Unmap(mappings_[i].Start(), mappings_[i].length);
        }
    }

    void Add(const Mapping& mapping) { mappings_[count_++] = mapping; }

private:
    // Every piece kept, and the one that a call frees.
    Mapping mappings_[kMostKept + 1];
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
// blocks of one class; and the pieces kept for reuse. The tables are fixed, so that they need no memory and
// no destructor, and a block freed while the library unloads still finds its place. Past their capacity,
// blocks come from the C library. One lock guards it all, and every call to the system is made outside it; a
// block of the C library that can't be one of these is told apart without it. The lock and the system's calls
// may each set the thread's error, which every call keeps as it found it.
class Mappings {
public:
    // Null when the class has no room and no slab can be had.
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
        const std::lock_guard lock{lock_};
        void* const block = AddSlab(size_class, *pages);
        if (!block) Release(*pages, returns);
        return block;
    }

    // A block mapped alone; `fresh` tells whether its pages are new, and so zero. Null when there is no room.
    void* TakeAlone(std::size_t length, bool& fresh) noexcept {
        const pages::ThreadErrorKept error;
        const std::optional<Mapping> pages = TakePages(length, fresh);
        if (!pages) return nullptr;
        Returns returns;
        const std::lock_guard lock{lock_};
        if (AddAlone(*pages)) return pages->Start();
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
        return true;
    }

    // For a mapping that keeps its start and gives up the pages past its new end. The blocks in use now hold
    // less, and so may the pieces kept.
    void Shorten(const Place& place, std::size_t new_length) noexcept {
        const pages::ThreadErrorKept error;
        Returns returns;
        const std::lock_guard lock{lock_};
        entries_[Find(Address(place.base))].length = new_length;
        in_use_ -= place.length - new_length;
        returns.Add({Address(place.base) + new_length, place.length - new_length});
        Trim(returns);
    }

    // Moves the pages of a mapping into a longer one without copying them; null when the system can't, and
    // the mapping then stands as it was. The mapping leaves the table meanwhile, since its old start may be
    // mapped anew as soon as the pages have moved. Either way every byte of it is left usable, for the
    // caller to mark.
    void* Extend(const Place& place, std::size_t new_length) noexcept {
        const pages::ThreadErrorKept error;
        {
            const std::lock_guard lock{lock_};
            Take(Address(place.base));
            in_use_ -= place.length;
        }
        MarkUsable(place.base, place.length);
        void* const moved = pages::Extend(place.base, place.length, new_length);
        const std::lock_guard lock{lock_};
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
        for (const Entry& entry : entries_) {
            if (entry.length == 0) continue;
            if (entry.slab < 0) {
                list(entry.base, entry.length, false);
                continue;
            }
            // A slab of several huge pages has an entry for each, and its blocks are listed from the first.
            const Slab& record = slabs_[entry.slab];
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

    static constexpr int kCapacityBits = 12;
    static constexpr std::size_t kCapacity = std::size_t{1} << kCapacityBits;
    static constexpr std::size_t kMostEntries = kCapacity / 4 * 3;
    static constexpr int kMostSlabs = 1024;
    static constexpr int kNone = -1;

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

    // Fibonacci hashing of the number of the mapping's first huge page.
    static std::size_t Home(std::uintptr_t base) {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>((std::uint64_t{base / kHugePage} * kGoldenRatio) >>
                                        (64 - kCapacityBits));
    }

    static std::size_t Distance(std::size_t from, std::size_t to) { return (to - from) % kCapacity; }

    static std::uintptr_t RegionOf(const void* block) { return Address(block) / kHugePage * kHugePage; }

    static std::uint32_t Full(int size_class) {
        return ~std::uint32_t{0} >> (32 - BlocksPerSlab(size_class));
    }

    // A mapping alone starts on a huge page, and a pooled block lies in a region that holds a slab. Nearly no
    // block of the C library does either.
    bool MayBeOwn(const void* block) const {
        return block && (Address(block) % kHugePage == 0 ||
                         slab_regions_[Home(RegionOf(block))].load(std::memory_order_acquire) != 0);
    }

    void CountSlabRegion(std::uintptr_t base, int change) {
        slab_regions_[Home(base)].fetch_add(change, std::memory_order_release);
    }

    std::optional<Place> Locate(const void* block) const {
        const Entry& entry = entries_[Find(RegionOf(block))];
        if (entry.length == 0) return std::nullopt;
        if (entry.slab < 0) {
            if (entry.base != Address(block)) return std::nullopt;
            return Place{.base = reinterpret_cast<void*>(entry.base), .length = entry.length};
        }
        const Slab& record = slabs_[entry.slab];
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
        Slab& record = slabs_[slab];
        record.previous = kNone;
        record.next = Head(list);
        if (record.next != kNone) slabs_[record.next].previous = slab;
        Head(list) = slab;
    }

    void Unlink(int slab, int list) {
        Slab& record = slabs_[slab];
        (record.previous == kNone ? Head(list) : slabs_[record.previous].next) = record.next;
        if (record.next != kNone) slabs_[record.next].previous = record.previous;
    }

    // From the first slab of the class that has room; null when none has.
    void* TakeFromSlab(int size_class) {
        const int slab = with_room_[size_class];
        if (slab == kNone) return nullptr;
        Slab& record = slabs_[slab];
        const int index = std::countr_one(record.used);
        record.used |= std::uint32_t{1} << index;
        if (record.used == Full(size_class)) Unlink(slab, size_class);
        return reinterpret_cast<std::byte*>(record.base) + index * ClassSize(size_class);
    }

    // Makes a slab of the mapping and takes its first block; null when there is no room for it.
    void* AddSlab(int size_class, const Mapping& mapping) {
        if (free_records_ == kNone && used_records_ == kMostSlabs) return nullptr;
        if (count_ + kClasses[size_class].pages > kMostEntries) return nullptr;
        int slab = free_records_;
        if (slab == kNone) {
            slab = used_records_++;
        } else {
            Unlink(slab, kClassCount);
        }
        slabs_[slab] = {.base = mapping.base, .size_class = size_class};
        ForEachRegion(slabs_[slab], [&](std::uintptr_t region) {
            Add(region, kHugePage, slab);
            CountSlabRegion(region, 1);
        });
        CountInUse(mapping.length);
        Link(slab, size_class);
        return TakeFromSlab(size_class);
    }

    bool AddAlone(const Mapping& mapping) {
        // A block that moves leaves the table and comes back without asking for room, so the count may stand
        // past the mark; the table's probing needs the quarter above it to stay free.
        if (count_ >= kMostEntries) return false;
        Add(mapping.base, mapping.length, -1);
        CountInUse(mapping.length);
        return true;
    }

    // The slab's pages once its last block is freed.
    std::optional<Mapping> FreePooled(const Place& place) {
        Slab& record = slabs_[place.slab];
        if (record.used == Full(record.size_class)) Link(place.slab, record.size_class);
        record.used &= ~(std::uint32_t{1} << place.index);
        if (record.used != 0) return std::nullopt;

        const Mapping pages{record.base, SlabLength(record.size_class)};
        Unlink(place.slab, record.size_class);
        ForEachRegion(record, [&](std::uintptr_t region) {
            Take(region);
            CountSlabRegion(region, -1);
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
        while (entries_[slot].length != 0 && entries_[slot].base != base) {
            slot = (slot + 1) % kCapacity;
        }
        return slot;
    }

    void Add(std::uintptr_t base, std::size_t length, int slab) {
        entries_[Find(base)] = {base, length, slab};
        ++count_;
    }

    // A removal moves the rest of its run back rather than leaving a mark.
    void Take(std::uintptr_t base) {
        std::size_t hole = Find(base);
        if (entries_[hole].length == 0) return;
        for (std::size_t next = (hole + 1) % kCapacity; entries_[next].length != 0;
             next = (next + 1) % kCapacity) {
            // An entry may fill the hole unless its run starts after the hole.
            if (Distance(Home(entries_[next].base), next) >= Distance(hole, next)) {
                entries_[hole] = entries_[next];
                hole = next;
            }
        }
        entries_[hole] = {};
        --count_;
    }

    Lock lock_;
    std::size_t count_ = 0;
    Entry entries_[kCapacity] = {};
    Slab slabs_[kMostSlabs] = {};
    int used_records_ = 0;  // those before it have been used
    int free_records_ = kNone;
    std::array<int, kClassCount> with_room_ = [] {
        std::array<int, kClassCount> heads{};
        heads.fill(kNone);
        return heads;
    }();
    // The slabs whose huge page has each home.
    std::atomic<std::uint16_t> slab_regions_[kCapacity] = {};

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
        for (int place = 0; place < kPlaces; ++place) {
            std::size_t free = 0;
            if (spans_[place].thread.compare_exchange_strong(free, thread, std::memory_order_relaxed)) {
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
        span.thread.store(0, std::memory_order_relaxed);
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

void* AllocateBlock(std::size_t size) noexcept {
    if (size >= kSmallestPooled) {
        if (void* const block = MapBlock(size)) return Counted(block);
    }
    return Counted(std::malloc(size));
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
    return Counted(std::calloc(count, item_size));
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
    if (size < kSmallestPooled) return std::realloc(block, size);

    void* const mapped = MapBlock(size);
    if (!mapped) return std::realloc(block, size);
    std::memcpy(mapped, block, std::min(old_size, size));
    std::free(block);
    return mapped;
}

void FreeBlock(void* block) noexcept {
    if (!block) return;
    CountChange(-1);
    if (!mappings.Free(block)) std::free(block);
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

}  // namespace zntkit::platform
