#include "toolkit/readers/obj/corner_table.h"

#include <algorithm>
#include <utility>

namespace zntkit::obj {
namespace {

constexpr std::size_t kFirstSlotCount = 64;

std::uint64_t Hash(const Corner& corner) {
    constexpr std::uint64_t kGoldenRatio = 0x9E37'79B9'7F4A'7C15;
    std::uint64_t hash = 0;
    for (const int index : {corner.position, corner.uv, corner.normal}) {
        hash = (hash ^ static_cast<std::uint32_t>(index)) * kGoldenRatio;
        hash ^= hash >> 32;
    }
    return hash;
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
    if (slots_in_use_ >= slots_.size() / 2) Grow();
    Slot& slot = FindSlot(corner);
    if (slot.number == kAbsent) {
        slot = {corner, Append(corner)};
        ++slots_in_use_;
    }
    return slot.number;
}

CornerTable::Slot& CornerTable::FindSlot(const Corner& corner) {
    for (std::uint64_t probe = Hash(corner);; ++probe) {
        Slot& slot = slots_[probe & (slots_.size() - 1)];
        if (slot.number == kAbsent || slot.corner == corner) return slot;
    }
}

void CornerTable::Grow() {
    const std::size_t count = std::max(kFirstSlotCount, slots_.size() * 2);
    for (const Slot& slot : std::exchange(slots_, HookVector<Slot>(count))) {
        if (slot.number != kAbsent) FindSlot(slot.corner) = slot;
    }
}

}  // namespace zntkit::obj
