#include "platform/memory.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/common/page_mapping.h"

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

// Needs no construction at run time on any system, unlike some std::mutex. It guards little work at a time.
class Lock {
public:
    void lock() noexcept {
        while (locked_.test_and_set(std::memory_order_acquire)) {
            locked_.wait(true, std::memory_order_relaxed);
        }
    }
    void unlock() noexcept {
        locked_.clear(std::memory_order_release);
        locked_.notify_one();
    }

private:
    std::atomic_flag locked_;
};

// Where a block of the library's own memory lies.
struct Place {
    void* base = nullptr;
    std::size_t length = 0;  // of the mapping, or of the class of a pooled block
    int slab = -1;           // for a pooled block
    int index = 0;           // within the slab
};

// Every live mapping, by its start: a block mapped alone, or a huge page of a slab that holds blocks of one
// class. The table is fixed, so that it needs no memory and no destructor, and a block freed while the
// library unloads still finds it. Past its capacity, blocks come from the C library. One lock guards it all;
// a block of the C library that can't be one of these is told apart without it.
class Mappings {
public:
    // Null when the table is full.
    void* AddMapping(void* base, std::size_t length) noexcept {
        const std::lock_guard lock{lock_};
        if (count_ == kMostEntries) return nullptr;
        Add(Address(base), length, -1);
        return base;
    }

    // Null when the class has no room and no slab can be had.
    void* TakePooled(int size_class) noexcept {
        const std::lock_guard lock{lock_};
        const std::optional<int> slab = FindRoom(size_class);
        if (!slab) return nullptr;
        Slab& record = slabs_[*slab];
        const int index = std::countr_one(record.used);
        record.used |= std::uint32_t{1} << index;
        return reinterpret_cast<std::byte*>(record.base) + index * ClassSize(size_class);
    }

    // Nothing for a block that isn't the library's own.
    std::optional<Place> Find(const void* block) noexcept {
        if (!MayBeOwn(block)) return std::nullopt;
        const std::lock_guard lock{lock_};
        return Locate(block);
    }

    // The place that the block had; nothing for a block that isn't the library's own. A mapping left to unmap
    // is in the place's base and length.
    std::optional<Place> Remove(const void* block) noexcept {
        if (!MayBeOwn(block)) return std::nullopt;
        const std::lock_guard lock{lock_};
        std::optional<Place> place = Locate(block);
        if (place && place->slab >= 0) {
            Slab& record = slabs_[place->slab];
            record.used &= ~(std::uint32_t{1} << place->index);
            if (record.used != 0) return Place{.length = 0, .slab = place->slab};
            place->base = reinterpret_cast<void*>(record.base);
            place->length = SlabLength(record.size_class);
            ForEachRegion(record, [&](std::uintptr_t region) {
                Take(region);
                CountSlabRegion(region, -1);
            });
            record = {};
        } else if (place) {
            Take(Address(block));
        }
        return place;
    }

    // For a mapping that kept its start and gives up pages at its end.
    void Shorten(const void* base, std::size_t new_length) noexcept {
        const std::lock_guard lock{lock_};
        entries_[Find(Address(base))].length = new_length;
    }

    // Moves the pages of a mapping into a longer one without copying them; null when the system can't. The
    // table changes with the mapping, since the old start may be mapped anew as soon as it is free.
    void* Extend(void* base, std::size_t length, std::size_t new_length) noexcept {
        const std::lock_guard lock{lock_};
        void* const moved = pages::Extend(base, length, new_length);
        if (!moved) return nullptr;
        Take(Address(base));
        Add(Address(moved), new_length, -1);
        return moved;
    }

private:
    static constexpr int kCapacityBits = 12;
    static constexpr std::size_t kCapacity = std::size_t{1} << kCapacityBits;
    static constexpr std::size_t kMostEntries = kCapacity / 4 * 3;
    static constexpr int kMostSlabs = 1024;

    struct Entry {
        std::uintptr_t base = 0;
        std::size_t length = 0;
        int slab = -1;
    };

    struct Slab {
        std::uintptr_t base = 0;
        int size_class = 0;
        std::uint32_t used = 0;  // a bit for each block
    };

    // Fibonacci hashing of the number of the mapping's first huge page.
    static std::size_t Home(std::uintptr_t base) {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>((std::uint64_t{base / kHugePage} * kGoldenRatio) >>
                                        (64 - kCapacityBits));
    }

    static std::size_t Distance(std::size_t from, std::size_t to) { return (to - from) % kCapacity; }

    static std::uintptr_t RegionOf(const void* block) { return Address(block) / kHugePage * kHugePage; }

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

    // A slab of the class with a free block, made when there is none; nothing when none can be had.
    std::optional<int> FindRoom(int size_class) {
        const std::uint32_t full = ~std::uint32_t{0} >> (32 - BlocksPerSlab(size_class));
        std::optional<int> unused;
        for (int slab = 0; slab < kMostSlabs; ++slab) {
            const Slab& record = slabs_[slab];
            if (record.base == 0) {
                if (!unused) unused = slab;
            } else if (record.size_class == size_class && record.used != full) {
                return slab;
            }
        }
        if (!unused || count_ + kClasses[size_class].pages > kMostEntries) return std::nullopt;
        void* const base = pages::Map(SlabLength(size_class));
        if (!base) return std::nullopt;
        slabs_[*unused] = {Address(base), size_class, 0};
        ForEachRegion(slabs_[*unused], [&](std::uintptr_t region) {
            Add(region, kHugePage, *unused);
            CountSlabRegion(region, 1);
        });
        return unused;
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
    // The slabs whose huge page has each home.
    std::atomic<std::uint16_t> slab_regions_[kCapacity] = {};
};

constinit Mappings mappings;

// Null when the system maps nothing apart or has no room, and the C library is asked instead.
void* MapBlock(std::size_t size) {
    const std::size_t length = pages::MappedLength(size);
    if (length == 0) return nullptr;
    if (size <= kLargestPooled) return mappings.TakePooled(ClassOf(size));
    void* const base = pages::Map(length);
    if (!base || mappings.AddMapping(base, length)) return base;
    pages::Unmap(base, length);
    return nullptr;
}

void* MoveBlock(void* block, std::size_t kept, std::size_t size) {
    void* const moved = AllocateBlock(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(kept, size));
    FreeBlock(block);
    return moved;
}

void* ResizeMappedBlock(const Place& place, std::size_t size) {
    // The pages past the new end of a block mapped alone go back to the system.
    const std::size_t new_length = size > kLargestPooled ? pages::MappedLength(size) : 0;
    if (new_length == 0 || new_length > place.length) {
        void* const moved = new_length == 0 ? nullptr : mappings.Extend(place.base, place.length, new_length);
        return moved ? moved : MoveBlock(place.base, place.length, size);
    }
    if (new_length < place.length) {
        mappings.Shorten(place.base, new_length);
        pages::Unmap(static_cast<std::byte*>(place.base) + new_length, place.length - new_length);
    }
    return place.base;
}

}  // namespace

void* AllocateBlock(std::size_t size) noexcept {
    if (size >= kSmallestPooled) {
        if (void* const block = MapBlock(size)) return block;
    }
    return std::malloc(size);
}

void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept {
    if (item_size != 0 && count > SIZE_MAX / item_size) return nullptr;
    const std::size_t size = count * item_size;
    if (size > kLargestPooled) {
        // Fresh pages are zero already.
        if (void* const block = MapBlock(size)) return block;
    } else if (size >= kSmallestPooled) {
        // A pooled block may have been used before.
        if (void* const block = MapBlock(size)) return std::memset(block, 0, size);
    }
    return std::calloc(count, item_size);
}

void* ResizeBlock(void* block, std::size_t size) noexcept {
    if (!block) return AllocateBlock(size);
    if (size == 0) {
        FreeBlock(block);
        return nullptr;
    }
    if (const std::optional<Place> place = mappings.Find(block)) {
        if (place->slab < 0) return ResizeMappedBlock(*place, size);
        // A pooled block stays while the size keeps to its class.
        return ClassOf(size) == ClassOf(place->length) ? block : MoveBlock(block, place->length, size);
    }
    if (size < kSmallestPooled) return std::realloc(block, size);

    void* const mapped = MapBlock(size);
    if (!mapped) return std::realloc(block, size);
    std::memcpy(mapped, block, std::min(size, pages::HeapBlockSize(block)));
    std::free(block);
    return mapped;
}

void FreeBlock(void* block) noexcept {
    if (const std::optional<Place> place = mappings.Remove(block)) {
        if (place->length != 0) pages::Unmap(place->base, place->length);
    } else {
        std::free(block);
    }
}

bool IsMappedBlock(const void* block) noexcept {
    return mappings.Find(block).has_value();
}

bool MapsBlocksApart() noexcept {
    return pages::MappedLength(1) != 0;
}

}  // namespace zntkit::platform
