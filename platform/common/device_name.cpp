/*
 * Tells whether a file name stands for a Windows device, judging only the part before the first
 * dot, whatever the case of its letters. That stem must be a device's whole name, or a port's name
 * and one digit.
 */
#include <algorithm>
#include <array>

#include "platform/file_name_key.h"

namespace zntkit::platform {
namespace {

constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
// The system counts ¹, ² and ³ as digits of a port's number, in UTF-8 here.
constexpr std::array<std::string_view, 3> kSuperscriptDigits = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Only text is folded, so upper must hold no lower-case letters.
bool EqualsNoCase(std::string_view text, std::string_view upper) {
    const auto to_upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(),
                                                     [&](char a, char b) { return to_upper(a) == b; });
}

bool IsPortNumber(std::string_view number) {
    // A superscript digit takes two bytes and so falls through to the search, where the "10" of
    // "COM10" matches nothing.
    if (number.size() == 1) return number.front() >= '0' && number.front() <= '9';
    return std::find(kSuperscriptDigits.begin(), kSuperscriptDigits.end(), number) !=
           kSuperscriptDigits.end();
}

}  // namespace

bool IsDeviceName(std::string_view name) {
    // Without a dot the whole name is the stem; "nul .tar.gz" comes down to "nul".
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && IsSpace(stem.back()))
        stem.remove_suffix(1);
    for (const std::string_view device : kDevices) {
        if (EqualsNoCase(stem, device)) return true;
    }
    for (const std::string_view port : kNumberedDevices) {
        if (stem.size() > port.size() && EqualsNoCase(stem.substr(0, port.size()), port) &&
            IsPortNumber(stem.substr(port.size())))
            return true;
    }
    return false;
}

}  // namespace zntkit::platform
