#pragma once

namespace zntkit {

// The type numbers of the older model's properties.
enum class KPropertyType {
    kNone = 0,
    kInteger = 1,
    kBool = 2,
    kDouble = 4,
    kCharacters = 5,  // has no value class; clones as kString
    kEnum = 6,
    kTime = 7,
    kString = 8,
    kObject = 9,
    kVector4 = 12,  // has no value class; is created as kVector
    kVector = 13,
    kColor = 14,
    kColorAndAlpha = 15,
    kAction = 16,
    kReference = 17,
    kMatrix = 18,
};

}  // namespace zntkit
