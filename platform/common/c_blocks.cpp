// The C library's functions of the heap over the allocator (memory.h). Unlike the allocator's callers, those
// of these functions give no size back, and may hand over a block that the C library made itself. So every
// block that they make is noted in a record of its start, size and alignment, kept apart from the blocks: a
// block is theirs exactly where the record holds its start, and nothing before or after a block is ever read,
// since in front of one of the C library's there may be no memory at all. A block that the record doesn't
// hold goes back to the C library as it came.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/common/block_count.h"
#include "platform/common/c_library_heap.h"
#include "platform/common/page_mapping.h"
#include "platform/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZNT_ROOM_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZNT_ROOM_POISONED 1
#endif
#endif

#ifdef ZNT_ROOM_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace zntkit::platform {
namespace {

// The least block that the allocator places in pages of its own.
constexpr std::size_t kLeastMapped = std::size_t{64} << 10;
// What the allocator's blocks are aligned to at least, the C library's as well as those in its own pages.
constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

void* Refused() {
    errno = ENOMEM;
    return nullptr;
}

struct Entry {
    std::uintptr_t block = 0;  // 0 where the slot is empty
    std::size_t size = 0;
    // From the start of the allocator's block, which is longer, to the block handed out, for one aligned
    // beyond the allocator's alignment.
    std::size_t offset = 0;

    void* Start() const { return reinterpret_cast<void*>(block - offset); }
};

// Held while the record is read or changed, which is little work each time and never a call to the system
// nor to the allocator, which takes the same lock.
class RecordLock {
public:
    RecordLock() noexcept { pages::LockTables(); }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    ~RecordLock() { pages::UnlockTables(); }
};

// An open table of entries by their block's start, which doubles as it fills and halves as it empties, so
// that a note and its removal take the same few steps at any count. The table that it starts with needs no
// memory, since it serves from the library's start to its end, and holds the few hundred blocks that the
// runtime and libxml2 keep for as long as the library lives; the larger tables, while many more are in use,
// are pages mapped for them alone, which go back once the record fits in a smaller one again.
class Record {
public:
    // False where no table could hold one more.
    bool Add(const Entry& entry) noexcept {
        for (;;) {
            std::size_t wanted = 0;
            {
                const RecordLock lock;
                if (count_ + 1 <= Threshold(capacity_)) {
                    Insert(entry);
                    return true;
                }
                wanted = 2 * capacity_;
            }
            if (!Move(wanted, [&](std::size_t capacity) { return capacity < wanted; })) return false;
        }
    }

    std::optional<Entry> Find(const void* block) noexcept {
        const RecordLock lock;
        const Entry& found = table_[Slot(Address(block))];
        if (found.block == 0) return std::nullopt;
        return found;
    }

    std::optional<Entry> Take(const void* block) noexcept {
        std::optional<Entry> taken;
        std::size_t wanted = 0;
        {
            const RecordLock lock;
            taken = Remove(Address(block));
            if (!taken) return std::nullopt;
            if (capacity_ == kFirstCapacity || count_ > capacity_ / 8) return taken;
            wanted = capacity_ / 2;
        }
        // Only to save memory: where no smaller table can be had, the larger one serves on.
        Move(wanted, [&](std::size_t capacity) { return capacity > wanted && count_ < Threshold(wanted); });
        return taken;
    }

private:
    static constexpr std::size_t kFirstCapacity = 1024;

    static constexpr std::size_t Threshold(std::size_t capacity) { return capacity / 4 * 3; }

    std::size_t Home(std::uintptr_t block) const {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        const int bits = std::countr_zero(capacity_);
        return static_cast<std::size_t>((std::uint64_t{block / kBlockAlignment} * kGoldenRatio) >>
                                        (64 - bits));
    }

    // The slot that holds the block, or the empty one where its run ends.
    std::size_t Slot(std::uintptr_t block) const {
        std::size_t slot = Home(block);
        while (table_[slot].block != 0 && table_[slot].block != block) {
            slot = (slot + 1) & (capacity_ - 1);
        }
        return slot;
    }

    void Insert(const Entry& entry) {
        table_[Slot(entry.block)] = entry;
        ++count_;
    }

    // A removal moves the rest of its run back rather than leaving a mark.
    std::optional<Entry> Remove(std::uintptr_t block) {
        std::size_t hole = Slot(block);
        if (table_[hole].block == 0) return std::nullopt;
        const Entry removed = table_[hole];
        const std::size_t mask = capacity_ - 1;
        for (std::size_t next = (hole + 1) & mask; table_[next].block != 0; next = (next + 1) & mask) {
            // An entry may fill the hole unless its run starts after the hole.
            if (((next - Home(table_[next].block)) & mask) >= ((next - hole) & mask)) {
                table_[hole] = table_[next];
                hole = next;
            }
        }
        table_[hole] = {};
        --count_;
        return removed;
    }

    static std::size_t MappedLength(std::size_t capacity) {
        return pages::MappedLength(capacity * sizeof(Entry));
    }

    // Moves the entries into a table of the capacity where `still` holds of the capacity at that moment, as
    // it may no longer once the pages for it are mapped. The table that the record starts with needs no
    // pages. False where the pages couldn't be had.
    template <class Still>
    bool Move(std::size_t capacity, Still still) noexcept {
        const pages::ThreadErrorKept error;
        Entry* fresh = first_;
        if (capacity != kFirstCapacity) {
            const std::size_t length = MappedLength(capacity);
            fresh = length == 0 ? nullptr : static_cast<Entry*>(pages::Map(length));
            if (!fresh) return false;
        }
        Entry* unused = fresh;
        std::size_t unused_capacity = capacity;
        {
            const RecordLock lock;
            if (still(capacity_)) {
                // Either table is the first one, never both.
                Entry* const old = table_;
                const std::size_t old_capacity = capacity_;
                table_ = fresh;
                capacity_ = capacity;
                count_ = 0;
                std::fill_n(table_, capacity_, Entry{});
                for (std::size_t slot = 0; slot < old_capacity; ++slot) {
                    if (old[slot].block != 0) Insert(old[slot]);
                }
                unused = old;
                unused_capacity = old_capacity;
            }
        }
        if (unused != first_) pages::Unmap(unused, MappedLength(unused_capacity));
        return true;
    }

    Entry first_[kFirstCapacity] = {};
    Entry* table_ = first_;
    std::size_t capacity_ = kFirstCapacity;
    std::size_t count_ = 0;
};

constinit Record record;

// The C++ library keeps a reserve for the exceptions thrown when no memory is left, which it asks for as it
// starts and gives back only after the module's last static is destroyed (loader/module_heap.cpp). In a slab
// of the pool it would keep a huge page resident for as long as the module stays loaded, loaders or none; so
// it takes this room, in the zero-filled data of the library's own image, of which only the pages that are
// touched are resident, and which goes with the library. The first block of the pool's sizes that fits takes
// the room, and holds it until it is freed: the reserve, which the C++ library asks for before any caller
// can.
class Room {
public:
    void* Take(std::size_t size) noexcept {
        if (size < kLeastMapped || size > sizeof bytes_ || taken_.exchange(true, std::memory_order_acquire))
            return nullptr;
        Mark(size);
        CountBlocks(1);
        return bytes_;
    }

    bool Holds(const void* block) const noexcept { return block == bytes_; }

    // The room is left touchable as a whole, since the reserve goes back just before the library's image
    // does, and what is mapped there next is another's.
    void Give() noexcept {
        Mark(sizeof bytes_);
        CountBlocks(-1);
        taken_.store(false, std::memory_order_release);
    }

private:
    // So that the address sanitizer sees the block's end as in any other.
    void Mark([[maybe_unused]] std::size_t size) noexcept {
#ifdef ZNT_ROOM_POISONED
        ASAN_UNPOISON_MEMORY_REGION(bytes_, sizeof bytes_);
        ASAN_POISON_MEMORY_REGION(bytes_ + size, sizeof bytes_ - size);
#endif
    }

    // Holds the reserve of either system's C++ library, 72,704 bytes on Linux and 74,752 on Windows.
    alignas(64) std::byte bytes_[80 << 10] = {};
    std::atomic<bool> taken_ = false;
};

constinit Room room;

// A block of the allocator, or the room; null where there is no memory.
void* TakeBlock(std::size_t size, bool zeroed) noexcept {
    if (void* const block = room.Take(size)) return zeroed ? std::memset(block, 0, size) : block;
    return zeroed ? AllocateZeroedBlock(1, size) : AllocateBlock(size);
}

void GiveBlock(void* start) noexcept {
    if (room.Holds(start)) {
        room.Give();
    } else {
        FreeBlock(start);
    }
}

// The part of the allocator's block that is handed out, once the record holds it.
void* Noted(void* start, std::size_t size, std::size_t offset) noexcept {
    if (!start) return Refused();
    const Entry entry{Address(start) + offset, size, offset};
    if (!record.Add(entry)) {
        GiveBlock(start);
        return Refused();
    }
    return reinterpret_cast<void*>(entry.block);
}

}  // namespace

void* AllocateCBlock(std::size_t size) noexcept {
    return Noted(TakeBlock(size, false), size, 0);
}

void* AllocateZeroedCBlock(std::size_t count, std::size_t item_size) noexcept {
    if (item_size != 0 && count > SIZE_MAX / item_size) return Refused();
    return Noted(TakeBlock(count * item_size, true), count * item_size, 0);
}

// The allocator's block is longer by what may lie before the first start so aligned.
void* AllocateAlignedCBlock(std::size_t alignment, std::size_t size) noexcept {
    if (alignment <= kBlockAlignment) return AllocateCBlock(size);
    const std::size_t extra = alignment - kBlockAlignment;
    if (size > SIZE_MAX - extra) return Refused();
    void* const start = TakeBlock(size + extra, false);
    return Noted(start, size, (alignment - Address(start) % alignment) % alignment);
}

// A block of the C library's own stays its own. Any other moves, so that the record never holds a start that
// another thread's block may take meanwhile.
void* ResizeCBlock(void* block, std::size_t size) noexcept {
    if (!block) return AllocateCBlock(size);
    if (size == 0) {
        FreeCBlock(block);
        return nullptr;
    }
    const std::optional<Entry> entry = record.Find(block);
    if (!entry) return c_library::Resize(block, size);
    void* const moved = AllocateCBlock(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(entry->size, size));
    FreeCBlock(block);
    return moved;
}

void FreeCBlock(void* block) noexcept {
    if (!block) return;
    if (const std::optional<Entry> entry = record.Take(block)) {
        GiveBlock(entry->Start());
    } else {
        c_library::Free(block);
    }
}

}  // namespace zntkit::platform
