#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zntkit::platform {

// What may open a UTF-8 text, saying only that it is UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Both conversions put U+FFFD in place of whatever is not well-formed.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// As many of the first units of the UTF-16 text as `units` holds, however that cuts it; gives how many were
// written. A unit for each byte of `utf8` is always enough.
std::size_t ToUtf16(std::string_view utf8, std::span<char16_t> units);
// The same for the bytes of the UTF-8 text; three for each unit of `utf16` are always enough.
std::size_t ToUtf8(std::u16string_view utf16, std::span<char> bytes);

}  // namespace zntkit::platform
