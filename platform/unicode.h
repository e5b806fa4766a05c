#pragma once

#include <string>
#include <string_view>

namespace zntkit::platform {

// Both conversions put U+FFFD in place of whatever is not well-formed.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace zntkit::platform
