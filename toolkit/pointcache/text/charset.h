// Conversion between UTF-16, UTF-8 and the multibyte encoding of the current locale.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "toolkit/core/memory.h"

namespace zntkit::awString {

enum class Encoding { kLocal = 0, kUtf8 = 1 };

// What the local encoding can't express becomes "?". A byte-order mark at the start of UTF-8 is dropped.
HookU16String decode(std::string_view text, Encoding encoding);
HookString encode(std::u16string_view text, Encoding encoding);

// The same into a caller's buffer, terminated where there is room. Each returns the length of the result, or
// 0 when `output` is too small; without an output it only measures.
std::size_t wideFromUtf8(std::string_view text, std::span<char16_t> output = {}, bool keep_bom = false);
std::size_t utf8FromWide(std::u16string_view text, std::span<char> output = {});
std::size_t wideFromLocal(std::string_view text, std::span<char16_t> output = {});
std::size_t localFromWide(std::u16string_view text, std::span<char> output = {}, bool* lossless = nullptr);

// The length of the byte-order mark that `text` starts with, or 0.
std::size_t utf8BomLength(std::string_view text);

}  // namespace zntkit::awString
