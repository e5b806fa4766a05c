#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/common/page_mapping.h"

namespace zntkit::platform {
namespace {

// Smaller blocks would share their huge pages with others, and the C library serves them well.
constexpr std::size_t kSmallestMapped = pages::kAlignment;

// Every live mapping, by its start: open addressing with linear probing, where a removal moves the rest of its
// run back rather than leaving a mark. It is fixed so that it needs no memory and no destructor, and a block
// freed while the library unloads still finds it. Past its capacity, large blocks come from the C library.
class MappingTable {
public:
    // False when there is no room.
    bool Insert(const void* base, std::size_t length) noexcept {
        const std::lock_guard lock{lock_};
        if (count_ == kMostEntries) return false;
        Add(Address(base), length);
        return true;
    }

    // 0 when base starts no mapping of the table.
    std::size_t GetLength(const void* base) noexcept {
        const std::lock_guard lock{lock_};
        return entries_[Find(Address(base))].length;
    }

    // Answers the length that base had, 0 when it starts no mapping, and forgets it.
    std::size_t Remove(const void* base) noexcept {
        const std::lock_guard lock{lock_};
        return Take(Address(base));
    }

    // For a mapping that moved or changed its length; there is room, since it takes the place of one.
    void Replace(const void* base, const void* new_base, std::size_t new_length) noexcept {
        const std::lock_guard lock{lock_};
        Take(Address(base));
        Add(Address(new_base), new_length);
    }

private:
    static constexpr int kCapacityBits = 12;
    static constexpr std::size_t kCapacity = std::size_t{1} << kCapacityBits;
    static constexpr std::size_t kMostEntries = kCapacity / 4 * 3;

    struct Entry {
        std::uintptr_t base = 0;
        std::size_t length = 0;
    };

    static std::uintptr_t Address(const void* base) { return reinterpret_cast<std::uintptr_t>(base); }

    // Fibonacci hashing of the number of the mapping's first huge page.
    static std::size_t Home(std::uintptr_t base) {
        constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>((std::uint64_t{base / pages::kAlignment} * kGoldenRatio) >>
                                        (64 - kCapacityBits));
    }

    static std::size_t Distance(std::size_t from, std::size_t to) { return (to - from) % kCapacity; }

    // The slot that holds base, or the empty one where its run ends.
    std::size_t Find(std::uintptr_t base) const {
        std::size_t slot = Home(base);
        while (entries_[slot].length != 0 && entries_[slot].base != base) {
            slot = (slot + 1) % kCapacity;
        }
        return slot;
    }

    void Add(std::uintptr_t base, std::size_t length) {
        entries_[Find(base)] = {base, length};
        ++count_;
    }

    std::size_t Take(std::uintptr_t base) {
        std::size_t hole = Find(base);
        const std::size_t length = entries_[hole].length;
        if (length == 0) return 0;
        for (std::size_t next = (hole + 1) % kCapacity; entries_[next].length != 0; next = (next + 1) % kCapacity) {
            // An entry may fill the hole unless its run starts after the hole.
            if (Distance(Home(entries_[next].base), next) >= Distance(hole, next)) {
                entries_[hole] = entries_[next];
                hole = next;
            }
        }
        entries_[hole] = {};
        --count_;
        return length;
    }

    std::mutex lock_;
    std::size_t count_ = 0;
    Entry entries_[kCapacity] = {};
};

constinit MappingTable mappings;

// Every mapping starts on the boundary, and nearly no block of the C library does, so only those few need to
// be looked up.
bool MayBeMapped(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % pages::kAlignment == 0;
}

std::size_t GetMappedLength(const void* block) {
    return block && MayBeMapped(block) ? mappings.GetLength(block) : 0;
}

// Null when the system maps nothing apart or has no room, and the C library is asked instead.
void* MapBlock(std::size_t size) {
    const std::size_t length = pages::MappedLength(size);
    void* const base = length == 0 ? nullptr : pages::Map(length);
    if (!base || mappings.Insert(base, length)) return base;
    pages::Unmap(base, length);
    return nullptr;
}

void* ResizeMappedBlock(void* block, std::size_t length, std::size_t size) {
    const std::size_t new_length = pages::MappedLength(size);
    if (new_length == 0) return nullptr;
    if (new_length <= length) {
        // The pages past the new end go back to the system.
        if (new_length < length) {
            pages::Unmap(static_cast<std::byte*>(block) + new_length, length - new_length);
            mappings.Replace(block, block, new_length);
        }
        return block;
    }
    if (void* const moved = pages::Extend(block, length, new_length)) {
        mappings.Replace(block, moved, new_length);
        return moved;
    }
    void* const grown = AllocateBlock(size);
    if (!grown) return nullptr;
    std::memcpy(grown, block, length);
    FreeBlock(block);
    return grown;
}

}  // namespace

void* AllocateBlock(std::size_t size) noexcept {
    if (size >= kSmallestMapped) {
        if (void* const block = MapBlock(size)) return block;
    }
    return std::malloc(size);
}

void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept {
    if (item_size != 0 && count > SIZE_MAX / item_size) return nullptr;
    // Fresh pages are zero already.
    if (count * item_size >= kSmallestMapped) {
        if (void* const block = MapBlock(count * item_size)) return block;
    }
    return std::calloc(count, item_size);
}

void* ResizeBlock(void* block, std::size_t size) noexcept {
    if (!block) return AllocateBlock(size);
    if (size == 0) {
        FreeBlock(block);
        return nullptr;
    }
    if (const std::size_t length = GetMappedLength(block)) return ResizeMappedBlock(block, length, size);
    if (size < kSmallestMapped) return std::realloc(block, size);

    void* const mapped = MapBlock(size);
    if (!mapped) return std::realloc(block, size);
    std::memcpy(mapped, block, std::min(size, pages::HeapBlockSize(block)));
    std::free(block);
    return mapped;
}

void FreeBlock(void* block) noexcept {
    if (const std::size_t length = block && MayBeMapped(block) ? mappings.Remove(block) : 0) {
        pages::Unmap(block, length);
    } else {
        std::free(block);
    }
}

bool IsMappedBlock(const void* block) noexcept {
    return GetMappedLength(block) != 0;
}

}  // namespace zntkit::platform
