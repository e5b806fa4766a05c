/*
 * Numbers the corners that aren't the first at their position, through a hash table with linear
 * probing. NumberOfLater makes room, then FindSlot returns the slot that matches or the free one
 * where the corner belongs. Its loop ends because at least half of the slots are free when it
 * starts.
 */
#include "toolkit/readers/obj/corner_table.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "toolkit/core/keyed_hash.h"

namespace zntkit::obj {
namespace {

constexpr std::size_t kFirstSlotCount = 64;

// The three indices, as they lie in memory.
std::uint32_t Hash(const Corner& corner) {
    // Padding bytes could give equal corners different hashes.
    static_assert(std::has_unique_object_representations_v<Corner>);
    return static_cast<std::uint32_t>(KeyedHashBytes(&corner, sizeof corner));
}

}  // namespace

void CornerTable::Clear() {
    for (const Corner& corner : corners_)
        first_at_position_[corner.position] = kAbsent;
    corners_.clear();
    slots_.clear();
    slots_in_use_ = 0;
}

int CornerTable::NumberOfLater(const Corner& corner) {
    // Growing comes before FindSlot, as it replaces slots_ and would leave the reference below
    // dangling. With no slots yet, 0 >= 0 holds and 64 are made; the next growth, to 128, comes
    // with 32 in use.
    if (slots_in_use_ >= slots_.size() / 2) Grow();
    const std::uint32_t hash = Hash(corner);
    Slot& slot = FindSlot(corner, hash);
    if (slot.number == kAbsent) {
        slot = {corner, hash, Append(corner)};
        ++slots_in_use_;
    }
    return slot.number;
}

CornerTable::Slot& CornerTable::FindSlot(const Corner& corner, std::uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        ++probes_;
        Slot& slot = slots_[place];
        if (slot.number == kAbsent || slot.corner == corner) return slot;
    }
}

// The hashes are kept, so growing hashes nothing again.
void CornerTable::Grow() {
    const std::size_t count = std::max(kFirstSlotCount, slots_.size() * 2);
    for (const Slot& slot : std::exchange(slots_, HookVector<Slot>(count))) {
        if (slot.number != kAbsent) FindSlot(slot.corner, slot.hash) = slot;
    }
}

}  // namespace zntkit::obj
