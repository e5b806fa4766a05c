// The lexical rules of ascii FBX files. The searches are the inner loops of a load, so they look at runs of a
// fixed length without branching, which compilers turn into vector instructions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zntkit::ascii_syntax {

inline constexpr int kRunLength = 32;

constexpr bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

template <char... kSet>
constexpr std::uint8_t IsAnyOf(char c) {
    return (static_cast<std::uint8_t>(c == kSet) | ...);
}

// What lies between two plain values.
constexpr std::uint8_t IsSeparator(char c) {
    return IsBlank(c) | IsAnyOf<',', '@'>(c);
}

constexpr bool EndsValue(char c) {
    return IsSeparator(c) || IsAnyOf<':', '{', '}'>(c);
}

template <char... kSet>
const char* FindOneByOne(const char* place, const char* end) {
    static constexpr auto kIsMember = [] {
        std::array<bool, 256> members{};
        ((members[static_cast<unsigned char>(kSet)] = true), ...);
        return members;
    }();
    while (place != end && !kIsMember[static_cast<unsigned char>(*place)])
        ++place;
    return place;
}

// `end` when there is none.
template <char... kSet>
const char* FindAnyOf(const char* place, const char* end) {
    // Outside the long lists of numbers, the next mark is seldom a whole run away.
    const char* const near_end = end - place > kRunLength ? place + kRunLength : end;
    place = FindOneByOne<kSet...>(place, near_end);
    if (place != near_end) return place;
    for (; end - place >= kRunLength; place += kRunLength) {
        std::uint8_t found = 0;
        for (int i = 0; i < kRunLength; ++i) {
            found |= IsAnyOf<kSet...>(place[i]);
        }
        if (found) break;
    }
    return FindOneByOne<kSet...>(place, end);
}

// Of text without quotes, comments, names or blocks.
inline int CountPlainValues(const char* place, const char* end) {
    if (place == end) return 0;
    int count = !IsSeparator(*place++);
    const auto starts_value = [](const char* c) -> std::uint8_t {
        return IsSeparator(c[-1]) & (IsSeparator(c[0]) ^ 1);
    };
    for (; end - place >= kRunLength; place += kRunLength) {
        std::uint8_t starts = 0;
        for (int i = 0; i < kRunLength; ++i) {
            starts += starts_value(place + i);
        }
        count += starts;
    }
    for (; place != end; ++place) {
        count += starts_value(place);
    }
    return count;
}

struct Quote {
    std::string_view text;
    const char* end;
};

// A quote holds everything up to the next one, line ends too. One that is never closed hides no brace, and
// ends before one or with its line.
inline Quote ScanQuote(const char* opening, const char* end) {
    const char* const first = opening + 1;
    const char* last = FindAnyOf<'"'>(first, end);
    if (last != end) return {{first, last}, last + 1};
    last = FindAnyOf<'{', '}'>(first, FindAnyOf<'\n', '\r'>(first, end));
    return {{first, last}, last};
}

// The end of the comment that a ";" starts, or null when it starts none. One that opens a line hides the
// whole line; one that opens a block hides no brace.
inline const char* ScanComment(const char* text_begin, const char* semicolon, const char* end) {
    const char* before = semicolon;
    while (before != text_begin && IsBlank(before[-1]) && !IsLineEnd(before[-1]))
        --before;
    if (before == text_begin || IsLineEnd(before[-1])) return FindAnyOf<'\n', '\r'>(semicolon, end);
    return before[-1] == '{' ? FindAnyOf<'\n', '\r', '{', '}'>(semicolon, end) : nullptr;
}

}  // namespace zntkit::ascii_syntax
