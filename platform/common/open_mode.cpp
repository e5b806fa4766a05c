/*
 * Turns an fopen mode text into flags for opening a descriptor, and those flags back into a plain
 * mode for the stream put on it.
 */
#include "platform/common/open_mode.h"

#include <cerrno>

namespace zntkit::platform {

std::optional<OpenMode> OpenMode::Parse(std::string_view mode) {
    const char kind = mode.empty() ? '\0' : mode.front();
    if (kind != 'r' && kind != 'w' && kind != 'a') {
        errno = EINVAL;
        return std::nullopt;
    }
    // Order doesn't matter and unknown letters are passed over, so "rb+" and "r+b" parse alike.
    const auto has = [mode](char letter) { return mode.find(letter) != std::string_view::npos; };
    return OpenMode{.read = kind == 'r' || has('+'),
                    .write = kind != 'r' || has('+'),
                    .create = kind != 'r',
                    .truncate = kind == 'w',
                    .append = kind == 'a',
                    .exclusive = kind != 'r' && has('x'),
                    .text = has('t')};
}

const char* OpenMode::StreamMode() const {
    if (append) return read ? "a+" : "a";
    // "w+" comes out as "r+" here, since creating and truncating belong to the earlier open.
    if (write) return read ? "r+" : "w";
    return "r";
}

}  // namespace zntkit::platform
