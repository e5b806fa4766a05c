#pragma once

#include <optional>
#include <utility>

#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit::awUtil {

// The outcome of an operation: code 0 is success.
struct Error {
    Error() = default;

    // For a message that isn't ours, such as the system's, and so must not be taken for a format.
    Error(int error_code, const awString::IString& text) : code(error_code) {
        if (!text.isEmpty()) message = text;
    }

    // An empty or null format leaves no message.
    template <class Char>
    Error(int error_code, const Char* format, awString::FormatArguments arguments = {}) : code(error_code) {
        if (format && *format) message.emplace().format(format, arguments);
    }

    bool failed() const { return code != 0; }
    void swap(Error& other) noexcept { std::swap(*this, other); }

    int code = 0;
    std::optional<awString::IString> message;
};

}  // namespace zntkit::awUtil
