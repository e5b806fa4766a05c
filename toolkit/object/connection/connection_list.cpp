#include "toolkit/object/connection/connection_list.h"

#include <algorithm>
#include <bit>

namespace zntkit {
namespace {

std::size_t LowestBit(std::size_t number) {
    return number & (0 - number);
}

}  // namespace

ConnectionList::Connection ConnectionList::At(int index) const {
    std::size_t position = static_cast<std::size_t>(index);
    if (gap_count_ > 0) {
        std::size_t to_skip = position;
        position = 0;
        for (std::size_t span = std::bit_floor(slots_.size()); span > 0; span /= 2) {
            if (position + span > slots_.size()) continue;
            const std::size_t in_span = span - static_cast<std::size_t>(slots_[position + span - 1].gaps);
            if (in_span > to_skip) continue;
            to_skip -= in_span;
            position += span;
        }
    }
    const Slot& slot = slots_[position];
    return {slot.point, slot.serial, slot.type};
}

int ConnectionList::IndexOf(ConnectionSerial serial) const {
    const std::optional<std::size_t> position = PositionOf(serial);
    return position ? static_cast<int>(*position) - CountGapsBefore(*position) : -1;
}

std::optional<ConnectionSerial> ConnectionList::FindLast(const KFbxConnectionPoint* point) const {
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        if (slot->point == point) return slot->serial;
    }
    return std::nullopt;
}

void ConnectionList::ReserveOne() {
    if (slots_.size() == slots_.capacity()) slots_.reserve(std::max<std::size_t>(2, 2 * slots_.size()));
}

void ConnectionList::Append(const Connection& connection) {
    const std::size_t end = slots_.size() + 1;
    const int gaps = gap_count_ - CountGapsBefore(end - LowestBit(end));
    slots_.push_back({connection.point, connection.serial, gaps, connection.type});
}

void ConnectionList::Remove(ConnectionSerial serial) {
    const std::optional<std::size_t> position = PositionOf(serial);
    if (!position) return;

    slots_[*position].point = nullptr;
    ++gap_count_;
    for (std::size_t end = *position + 1; end <= slots_.size(); end += LowestBit(end))
        ++slots_[end - 1].gaps;

    // No slot counts gaps behind itself, so trailing ones can simply go.
    for (; !slots_.empty() && !slots_.back().point; --gap_count_)
        slots_.pop_back();
    if (gap_count_ > GetCount()) CloseGaps();
}

void ConnectionList::Clear() {
    slots_.clear();
    gap_count_ = 0;
}

std::optional<std::size_t> ConnectionList::PositionOf(ConnectionSerial serial) const {
    const auto slot = std::partition_point(slots_.begin(), slots_.end(),
                                           [serial](const Slot& other) { return other.serial < serial; });
    if (slot == slots_.end() || slot->serial != serial || !slot->point) return std::nullopt;
    return static_cast<std::size_t>(slot - slots_.begin());
}

int ConnectionList::CountGapsBefore(std::size_t position) const {
    if (gap_count_ == 0) return 0;
    int gaps = 0;
    for (std::size_t end = position; end > 0; end -= LowestBit(end))
        gaps += slots_[end - 1].gaps;
    return gaps;
}

void ConnectionList::CloseGaps() {
    std::erase_if(slots_, [](const Slot& slot) { return !slot.point; });
    for (Slot& slot : slots_)
        slot.gaps = 0;
    gap_count_ = 0;
}

}  // namespace zntkit
