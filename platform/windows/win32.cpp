#include "platform/windows/win32.h"

#include <cerrno>

#include "platform/unicode.h"

namespace zntkit::platform {
namespace {

using Utf16Text = std::basic_string<char16_t, std::char_traits<char16_t>, BlockAllocator<char16_t>>;

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_DISK_FULL: return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        default: return EINVAL;
    }
}

}  // namespace

WideText ToWide(std::string_view utf8) {
    // A unit for each byte is always enough. The units are copied one by one, since the system's wide
    // characters are another type than those that the conversion writes, however alike.
    Utf16Text units(utf8.size(), u'\0');
    units.resize(ToUtf16(utf8, units));
    return {units.begin(), units.end()};
}

std::string FromWide(std::wstring_view wide) {
    return ToUtf8(std::u16string{wide.begin(), wide.end()});
}

bool Succeeded(BOOL result) {
    if (!result) errno = ErrnoOf(GetLastError());
    return result != FALSE;
}

}  // namespace zntkit::platform
