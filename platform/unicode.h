#pragma once

#include <string>
#include <string_view>

namespace zntkit::platform {

// What may open a UTF-8 text, saying only that it is UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Both conversions put U+FFFD in place of whatever is not well-formed.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace zntkit::platform
