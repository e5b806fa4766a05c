#pragma once

#include <cstdint>

namespace zntkit {

// A mask of PropertyFlag bits.
using PropertyFlags = std::uint32_t;

struct PropertyFlag {
    enum : PropertyFlags {
        kNone = 0,
        kAnimatable = 1 << 0,
        kUser = 1 << 1,
        kAnimated = 1 << 3,  // has an animation channel
        kNotSavable = 1 << 5,
        kHidden = 1 << 6,  // from user interfaces
        // What scene classes give the properties that they declare as animatable.
        kAnimatableChannel = kAnimatable | kAnimated,
        // Bits beyond these thirteen can't be set: they read as clear and inherited.
        kAll = 0x1FFF,
    };
};

// Whether an object sets a value or flag itself or takes it unchanged from its template.
enum class InheritType { kOverridden, kInherited };

}  // namespace zntkit
