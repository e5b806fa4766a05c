#pragma once

#include <cstdint>

namespace zntkit {

// The four characters of a tag or group type, the first in the high byte.
class awIffId {
public:
    constexpr awIffId() = default;
    constexpr explicit awIffId(std::uint32_t value) : value_(value) {}
    constexpr awIffId(char a, char b, char c, char d)
        : value_(Byte(a) << 24 | Byte(b) << 16 | Byte(c) << 8 | Byte(d)) {}
    constexpr awIffId(const char (&code)[5]) : awIffId(code[0], code[1], code[2], code[3]) {}

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool operator==(const awIffId&) const = default;

private:
    static constexpr std::uint32_t Byte(char c) { return static_cast<unsigned char>(c); }

    std::uint32_t value_ = 0;
};

// Group tags, each kind with an alignment of two, four and eight bytes.
inline constexpr awIffId kIffFORM{"FORM"}, kIffFOR4{"FOR4"}, kIffFOR8{"FOR8"};
inline constexpr awIffId kIffCAT{"CAT "}, kIffCAT4{"CAT4"}, kIffCAT8{"CAT8"};
inline constexpr awIffId kIffLIST{"LIST"}, kIffLIS4{"LIS4"}, kIffLIS8{"LIS8"};
inline constexpr awIffId kIffPROP{"PROP"}, kIffPRO4{"PRO4"}, kIffPRO8{"PRO8"};

// Selects the three characters that name a group's kind.
inline constexpr std::uint32_t kIffGroupPrefixMask = 0xFFFFFF00;

// The end of a group, and of a plain chunk, whose size was never filled in.
inline constexpr awIffId kIffGEND{"GEND"}, kIffEOVC{"EOVC"};

// References to other files, which are never followed.
inline constexpr awIffId kIffPATH{"PATH"}, kIffINCL{"INCL"};

// Old chunks whose size field can't be trusted.
inline constexpr awIffId kIffFRAM{"FRAM"}, kIffGRUP{"GRUP"}, kIffSHAP{"SHAP"};

}  // namespace zntkit
