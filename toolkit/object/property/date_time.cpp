#include "toolkit/object/property/date_time.h"

#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

// Day, month, year, hour, minute, second, millisecond.
using Fields = std::array<int, 7>;

// What follows each field but the last. The space stands for any amount of white space.
constexpr std::string_view kSeparators = "// ::.";

bool AreValid(const Fields& fields) {
    const auto within = [](int value, int first, int last) { return value >= first && value <= last; };
    const auto [day, month, year, hour, minute, second, millisecond] = fields;
    return within(day, 1, 31) && within(month, 1, 12) && within(hour, 0, 23) && within(minute, 0, 59) &&
           within(second, 0, 59) && within(millisecond, 0, 999) && std::in_range<std::int16_t>(year);
}

std::optional<Fields> ScanFields(std::string_view text) {
    Fields fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<int> number = TakeInt(text);
        if (!number) return std::nullopt;
        fields[i] = *number;
        if (i == kSeparators.size() || kSeparators[i] == ' ') continue;
        if (!ascii::TakePrefix(text, kSeparators[i])) return std::nullopt;
    }
    return fields;
}

}  // namespace

KFbxDateTime::KFbxDateTime(int day, int month, int year, int hour, int minute, int second, int millisecond)
    : millisecond_(SaturatingCast<std::int16_t>(millisecond)),
      year_(SaturatingCast<std::int16_t>(year)),
      month_(SaturatingCast<std::int8_t>(month)),
      day_(SaturatingCast<std::int8_t>(day)),
      hour_(SaturatingCast<std::int8_t>(hour)),
      minute_(SaturatingCast<std::int8_t>(minute)),
      second_(SaturatingCast<std::int8_t>(second)) {}

bool KFbxDateTime::IsValid() const {
    return AreValid({day_, month_, year_, hour_, minute_, second_, millisecond_});
}

bool KFbxDateTime::FromString(const char* text) {
    const std::optional<Fields> fields = ScanFields(TextView(text));
    if (!fields || !AreValid(*fields)) return false;
    *this = std::make_from_tuple<KFbxDateTime>(*fields);
    return true;
}

KString KFbxDateTime::ToString() const {
    if (!IsValid()) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d.%03d", day_, month_, year_, hour_,
                  minute_, second_, millisecond_);
    return text;
}

}  // namespace zntkit
