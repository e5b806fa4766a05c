#pragma once

#include <cstdint>
#include <span>

#include "toolkit/readers/obj/model.h"

namespace zntkit::obj {

// Numbers distinct corners in the order of their first appearance. Most positions occur with one UV and one
// normal, so the first corner at each is found by its position and only the others are hashed, under the
// process's key: a file chooses the indices.
class CornerTable {
public:
    explicit CornerTable(std::size_t position_count) : first_at_position_(position_count, kAbsent) {}

    int NumberOf(const Corner& corner) {
        int& first = first_at_position_[corner.position];
        if (first == kAbsent) first = Append(corner);
        return corners_[first] == corner ? first : NumberOfLater(corner);
    }

    // By number.
    std::span<const Corner> GetCorners() const { return corners_; }
    // Takes time for the corners held, not for all positions, so one table can serve many small groups.
    void Clear();

    // The slots looked at so far, growth included: a few for each hashed corner, whatever the indices.
    std::int64_t GetProbeCount() const { return probes_; }

private:
    struct Slot {
        Corner corner;
        std::uint32_t hash = 0;  // enough bits for any table that the limit on corners allows
        int number = kAbsent;
    };

    int Append(const Corner& corner) {
        corners_.push_back(corner);
        return static_cast<int>(corners_.size() - 1);
    }
    int NumberOfLater(const Corner& corner);
    // The one that holds the corner, or the free one where it belongs.
    Slot& FindSlot(const Corner& corner, std::uint32_t hash);
    void Grow();

    HookVector<Corner> corners_;
    HookVector<int> first_at_position_;
    HookVector<Slot> slots_;  // a power of two of them, at most half in use
    std::size_t slots_in_use_ = 0;
    std::int64_t probes_ = 0;
};

}  // namespace zntkit::obj
