#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/system.h"

// What the Windows back end's files share.
namespace zntkit::platform {

inline std::uint64_t Join(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

inline std::int64_t SecondsSince1970(const FILETIME& time) {
    const auto ticks = static_cast<std::int64_t>(Join(time.dwHighDateTime, time.dwLowDateTime));
    return ticks / kSystemTimeTicksPerSecond - kSecondsFrom1601To1970;
}

// A path that a file names may be as long as it likes, so its wide copy lies in the library's own blocks.
using WideText = std::basic_string<wchar_t, std::char_traits<wchar_t>, BlockAllocator<wchar_t>>;

WideText ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view wide);

// The wide form of a path for the system's file calls; none, with errno at EACCES and the system's last error
// at ERROR_ACCESS_DENIED, where the system would take it for a device, since merely opening some devices acts
// on them and the server of a named pipe sees whoever opens it as a client. That is a path with a device's
// name as any component, one into the system's namespace of devices that leads to no drive's or share's file,
// as the system takes the path apart, and one to a server's named pipes or mailslots. A path ends at a NUL,
// as the system takes it.
std::optional<WideText> ToWideFilePath(std::string_view path);

// The same in the form that may be longer than MAX_PATH, which the system takes as it is, refused as above
// where that form leads to a device.
std::optional<WideText> ToLongFilePath(std::string_view path);

// Passes a system call's result through, translating the reason of a failure into errno.
bool Succeeded(BOOL result);

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

}  // namespace zntkit::platform
