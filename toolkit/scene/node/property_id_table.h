#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/object/property/property_handle.h"

namespace zntkit {

// A fixed number of property ids, each kNoPropertyId until set. Ids that a class declares come early in its
// page and so nearly always fit in 16 bits; a table with one that doesn't keeps them all in full beside.
template <int Count>
class PropertyIdTable {
public:
    PropertyIdTable() { narrow_.fill(kNone); }

    int Get(int which) const {
        if (wide_) return (*wide_)[which];
        return narrow_[which] == kNone ? kNoPropertyId : narrow_[which];
    }

    void Set(int which, int id) {
        const bool fits = id == kNoPropertyId || (id >= 0 && id < kNone);
        if (!wide_ && fits) {
            narrow_[which] = id == kNoPropertyId ? kNone : static_cast<std::uint16_t>(id);
            return;
        }
        if (!wide_) {
            auto wide = std::make_unique<std::array<int, Count>>();
            for (int i = 0; i < Count; ++i)
                (*wide)[i] = Get(i);
            wide_ = std::move(wide);
        }
        (*wide_)[which] = id;
    }

private:
    static constexpr std::uint16_t kNone = 0xFFFF;

    std::array<std::uint16_t, Count> narrow_;
    std::unique_ptr<std::array<int, Count>> wide_;  // null while every id fits
};

}  // namespace zntkit
