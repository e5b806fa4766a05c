#pragma once

#include <cstdint>

#include "toolkit/core/string.h"

namespace zntkit {

// A calendar date and a time of day, whose text form is "31/12/2009 23:59:59.999".
class KFbxDateTime {
public:
    KFbxDateTime() = default;
    KFbxDateTime(int day, int month, int year, int hour, int minute, int second, int millisecond = 0);

    // Checks each field's own range: any year passes, and so does the 31st of February.
    bool IsValid() const;
    // False, with the value unchanged, unless the text holds all seven fields and they are valid.
    bool FromString(const char* text);
    // Empty for an invalid value.
    KString ToString() const;

    bool operator==(const KFbxDateTime& other) const = default;

private:
    std::int16_t millisecond_ = 0;
    std::int16_t year_ = 0;
    std::int8_t month_ = 0;
    std::int8_t day_ = 0;
    std::int8_t hour_ = 0;
    std::int8_t minute_ = 0;
    std::int8_t second_ = 0;
};

}  // namespace zntkit
