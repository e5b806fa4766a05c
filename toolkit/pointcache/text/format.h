// printf-style formatting into UTF-16, whatever the host's locale. In narrow and wide formats alike "%s" and
// "%c" take narrow text, "%S" and "%C" wide text.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "toolkit/core/memory.h"

namespace zntkit::awString {

// An argument knows its type, so that a conversion that doesn't suit it fails rather than crashes.
struct FormatArgument {
    FormatArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(const char* text) : value(text ? text : "") {}
    FormatArgument(const char16_t* text) : value(text ? text : u"") {}

    std::variant<std::int64_t, double, const char*, const char16_t*> value;
};

using FormatArguments = std::initializer_list<FormatArgument>;

// None for an unknown conversion, and for one without a suitable argument.
std::optional<HookU16String> formatted(std::u16string_view format, FormatArguments arguments);

// The length written, or -1 unless the text and its terminator fit with room to spare.
int formatWide(std::span<char16_t> output, std::u16string_view format, FormatArguments arguments);

}  // namespace zntkit::awString
