#include "platform/windows/win32.h"

#include <cerrno>

#include "platform/unicode.h"

namespace zntkit::platform {
namespace {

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

std::wstring ToWide(std::string_view utf8) {
    const std::u16string text = ToUtf16(utf8);
    return {text.begin(), text.end()};
}

std::string FromWide(std::wstring_view wide) {
    return ToUtf8(std::u16string{wide.begin(), wide.end()});
}

bool Succeeded(BOOL result) {
    if (!result) errno = ErrnoOf(GetLastError());
    return result != FALSE;
}

}  // namespace zntkit::platform
