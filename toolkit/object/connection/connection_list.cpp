/*
 * Stores connections in one block of slots sorted by serial, which lets a binary search find any
 * of them. Remove turns a slot into a gap and updates the gap counts along the tree; At and
 * IndexOf use those counts to convert between indices, which pass over gaps, and positions, which
 * don't. Append relies on serials that grow, and CloseGaps returns the list to plain indexing.
 */
#include "toolkit/object/connection/connection_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

// For 12, binary 1100, this is 4. The type is unsigned, so the subtraction wraps as intended.
std::size_t LowestBit(std::size_t number) {
    return number & (0 - number);
}

}  // namespace

// Goes down the tree, passing over each span that holds no more connections than are left to skip.
// With slots A, gap, gap, D, E, At(1) starts with 1 to skip: the span of 4 holds 2 and is too big,
// the span of 2 holds 1 and is passed, and the span of 1 is a mere gap and is passed too, which
// ends at position 3, D.
ConnectionList::Connection ConnectionList::At(int index) const {
    const Slot* slots = Slots();
    const std::size_t size = Size();
    std::size_t position = static_cast<std::size_t>(index);
    if (GapCount() > 0) {
        std::size_t to_skip = position;
        position = 0;
        for (std::size_t span = std::bit_floor(size); span > 0; span /= 2) {
            if (position + span > size) continue;
            const std::size_t in_span = span - static_cast<std::size_t>(slots[position + span - 1].gaps);
            // An equal count is passed as well; otherwise the walk could stop on a gap in front of
            // the wanted connection.
            if (in_span > to_skip) continue;
            to_skip -= in_span;
            position += span;
        }
    }
    const Slot& slot = slots[position];
    return {slot.point, slot.serial, slot.type};
}

int ConnectionList::IndexOf(ConnectionSerial serial) const {
    const std::optional<std::size_t> position = PositionOf(serial);
    return position ? static_cast<int>(*position) - CountGapsBefore(*position) : -1;
}

// The point must not be null, because gaps hold null too.
std::optional<ConnectionSerial> ConnectionList::FindLast(const KFbxConnectionPoint* point) const {
    const Slot* slots = Slots();
    for (std::size_t position = Size(); position > 0; --position) {
        if (slots[position - 1].point == point) return slots[position - 1].serial;
    }
    return std::nullopt;
}

void ConnectionList::ReserveOne() {
    const std::size_t size = Size();
    if (block_ && size < block_->capacity) return;
    // Doubling keeps appends linear; a first connection gets room for itself only.
    const std::size_t capacity = std::max<std::size_t>(1, 2 * size);
    // Thrown before anything changes, as below, so a failure leaves the list as it was.
    if (capacity > kMaxCapacity) throw std::bad_alloc();
    // The list of every object of a scene passes 64 KiB, so its block comes from the hooks.
    auto* block = static_cast<Block*>(KMallocHook(sizeof(Block) + capacity * sizeof(Slot)));
    if (!block) throw std::bad_alloc();
    block->size = static_cast<std::uint32_t>(size);
    block->capacity = static_cast<std::uint32_t>(capacity);
    block->gap_count = GapCount();
    // Gaps move along with the rest: positions stay the same, so the tree's counts remain right.
    if (block_) std::memcpy(static_cast<void*>(block + 1), Slots(), size * sizeof(Slot));
    KFreeHook(std::exchange(block_, block));
}

// The serial must be larger than those already in the list, or PositionOf's search breaks.
void ConnectionList::Append(const Connection& connection) {
    ReserveOne();
    Slot* slots = Slots();
    const std::size_t end = block_->size + 1;
    // The new slot counts the gaps in the slots before it down to end - LowestBit(end), whose own ranges
    // tile that stretch.
    int gaps = 0;
    if (block_->gap_count > 0) {
        // For the 4th slot this adds the counts of slot 3, which covers itself, and slot 2, which
        // covers 1 and 2.
        for (std::size_t last = end - 1; last > end - LowestBit(end); last -= LowestBit(last))
            gaps += slots[last - 1].gaps;
    }
    slots[block_->size++] = {connection.point, connection.serial, gaps, connection.type};
}

void ConnectionList::Remove(ConnectionSerial serial) {
    const std::optional<std::size_t> position = PositionOf(serial);
    if (!position) return;

    Slot* slots = Slots();
    // The gap keeps its serial, so the slots stay sorted for PositionOf.
    slots[*position].point = nullptr;
    ++block_->gap_count;
    // Visits the slots whose ranges include this one: for position 1 among 5 slots, those at
    // positions 1 and 3.
    for (std::size_t end = *position + 1; end <= block_->size; end += LowestBit(end))
        ++slots[end - 1].gaps;

    // No slot counts gaps behind itself, so trailing ones can simply go.
    for (; block_->size > 0 && !slots[block_->size - 1].point; --block_->gap_count)
        --block_->size;
    // Closing costs a pass over the list, but so many removals precede it that each pays for a
    // small share.
    if (block_->gap_count > GetCount()) CloseGaps();
}

void ConnectionList::Clear() {
    KFreeHook(std::exchange(block_, nullptr));
}

std::optional<std::size_t> ConnectionList::PositionOf(ConnectionSerial serial) const {
    const Slot* begin = Slots();
    const Slot* end = begin + Size();
    const Slot* slot =
        std::partition_point(begin, end, [serial](const Slot& other) { return other.serial < serial; });
    if (slot == end || slot->serial != serial || !slot->point) return std::nullopt;
    return static_cast<std::size_t>(slot - begin);
}

int ConnectionList::CountGapsBefore(std::size_t position) const {
    if (GapCount() == 0) return 0;
    const Slot* slots = Slots();
    int gaps = 0;
    for (std::size_t end = position; end > 0; end -= LowestBit(end))
        gaps += slots[end - 1].gaps;
    return gaps;
}

// remove_if keeps the order, so serials still ascend. The block keeps its capacity.
void ConnectionList::CloseGaps() {
    Slot* begin = Slots();
    Slot* end = std::remove_if(begin, begin + block_->size, [](const Slot& slot) { return !slot.point; });
    for (Slot* slot = begin; slot != end; ++slot)
        slot->gaps = 0;
    block_->size = static_cast<std::uint32_t>(end - begin);
    block_->gap_count = 0;
}

}  // namespace zntkit
