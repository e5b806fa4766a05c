#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

// Character classes and small text operations that never consult the host's locale.
namespace zntkit::ascii {

inline constexpr std::string_view kSpaces = " \t\n\v\f\r";

constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool IsLetter(char c) {
    return IsUpper(c) || IsLower(c);
}
constexpr bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}
constexpr char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr std::string_view TrimLeading(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

constexpr std::string_view TrimTrailing(std::string_view text) {
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view Trim(std::string_view text) {
    return TrimLeading(TrimTrailing(text));
}

// Orders the lower-cased bytes as unsigned values: negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Takes the next run of bytes that aren't delimiters off the front of `text`; empty when none is left.
std::string_view TakeToken(std::string_view& text, std::string_view delimiters = kSpaces);

// Takes `prefix` off the front of `text`; false, leaving the text, when it doesn't start with it.
constexpr bool TakePrefix(std::string_view& text, char prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(1);
    return true;
}

// Whether `word` equals one of `words`, letter case included.
bool IsOneOf(std::string_view word, std::span<const std::string_view> words);

inline bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return IsOneOf(word, std::span(words.begin(), words.size()));
}

}  // namespace zntkit::ascii
