#include "platform/windows/win32.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_name_key.h"
#include "platform/unicode.h"

namespace zntkit::platform {
namespace {

using Utf16Text = std::basic_string<char16_t, std::char_traits<char16_t>, BlockAllocator<char16_t>>;

constexpr std::string_view kSeparators = "/\\";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    const auto to_lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(),
                                                     [&](char a, char b) { return to_lower(a) == b; });
}

// Cuts the text up to the next separator off the path.
std::string_view TakeComponent(std::string_view& path) {
    const std::size_t end = std::min(path.find_first_of(kSeparators), path.size());
    const std::string_view component = path.substr(0, end);
    path.remove_prefix(std::min(end + 1, path.size()));
    return component;
}

// Colons part a drive and streams from a name, as in "C:NUL" and "x:CON", and none of the parts may be a
// device's name.
bool NamesDevice(std::string_view component) {
    for (std::size_t start = 0; start <= component.size();) {
        const std::size_t colon = std::min(component.find(':', start), component.size());
        if (IsDeviceName(component.substr(start, colon - start))) return true;
        start = colon + 1;
    }
    return false;
}

// Given what follows the two separators of "\\server\share\...": the shares "pipe" and "mailslot" of any
// server, this one too, lead to its named pipes and mailslots.
bool IsShareOfDevices(std::string_view rest) {
    TakeComponent(rest);
    std::string_view share = TakeComponent(rest);
    share = share.substr(0, share.find_last_not_of(". ") + 1);
    return EqualsNoCase(share, "pipe") || EqualsNoCase(share, "mailslot");
}

// Of the system's namespace of devices, only a drive's folders and files and a share's are no devices: "C:\"
// and what lies below it, "UNC\server\share\".
bool IsDeviceInNamespace(std::string_view rest) {
    const bool drive = rest.size() >= 3 && rest[1] == ':' && IsSeparator(rest[2]) &&
                       ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (drive) return false;
    const bool share = rest.size() > 4 && EqualsNoCase(rest.substr(0, 3), "unc") && IsSeparator(rest[3]);
    return !share || IsShareOfDevices(rest.substr(4));
}

// "\\.\", "\\?\" and "\??\" lead into the namespace of devices.
bool IsDevicePath(std::string_view path) {
    for (std::string_view rest = path; !rest.empty();) {
        if (NamesDevice(TakeComponent(rest))) return true;
    }
    const bool two_separators = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    const bool into_namespace =
        path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[3]) &&
        ((IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?')) || (path[1] == '?' && path[2] == '?'));
    if (into_namespace) return IsDeviceInNamespace(path.substr(4));
    return two_separators && IsShareOfDevices(path.substr(2));
}

// Of the paths into the namespace of devices, the system takes all but those that begin "\\?\" apart as
// any other before it opens them, and there ".." climbs past a drive: "\\.\C:\..\pipe\x" leads to a pipe.
bool IsTakenApart(std::string_view path) {
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
           (path[2] == '.' || path[2] == '?') && IsSeparator(path[3]) && !path.starts_with(R"(\\?\)");
}

// Where the system has taken a path apart, one into the namespace of devices begins so.
bool IsIntoNamespace(std::wstring_view full) {
    return full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)");
}

// The system hands a path that begins so to the file system as it is.
bool IsTakenAsItIs(std::wstring_view path) {
    return path.starts_with(LR"(\\?\)") || path.starts_with(LR"(\??\)");
}

// The path as the system takes it apart; none, with the system's reason, where it can't.
std::optional<WideText> FullPath(const WideText& path) {
    WideText full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (!Succeeded(length != 0 && length < full.size())) return std::nullopt;
    full.resize(length);
    return full;
}

std::optional<WideText> Refused() {
    errno = EACCES;
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
}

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

std::optional<WideText> ToWideFilePath(std::string_view path) {
    // The system takes a path only up to a NUL, so only that part is looked at, and handed over.
    path = path.substr(0, path.find('\0'));
    if (IsDevicePath(path)) return Refused();
    WideText wide = ToWide(path);
    if (!IsTakenApart(path)) return wide;
    const std::optional<WideText> full = FullPath(wide);
    if (!full || IsDevicePath(FromWide(*full))) return Refused();
    return wide;
}

std::optional<WideText> ToLongFilePath(std::string_view path) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    if (!wide || IsTakenAsItIs(*wide)) return wide;
    // The long form is taken as it is, so it is made of the path as the system takes it apart, and what comes
    // of that is checked again: a share's path goes through "UNC", and one into the namespace of devices,
    // which is no share, keeps its place there, in whichever of its two forms the system gives it, as
    // "//?/C:/x" comes apart as "\\?\C:\x".
    const std::optional<WideText> full = FullPath(*wide);
    if (!full) return std::nullopt;
    const WideText long_path = IsIntoNamespace(*full)        ? LR"(\\?\)" + full->substr(4)
                               : full->starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full->substr(2)
                                                             : LR"(\\?\)" + *full;
    if (IsDevicePath(FromWide(long_path))) return Refused();
    return long_path;
}

std::string FromWide(std::wstring_view wide) {
    return ToUtf8(std::u16string{wide.begin(), wide.end()});
}

bool Succeeded(BOOL result) {
    if (!result) errno = ErrnoOf(GetLastError());
    return result != FALSE;
}

}  // namespace zntkit::platform
