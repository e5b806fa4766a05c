#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

// What the Windows back end's files share.
namespace zntkit::platform {

std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view wide);

// Passes a system call's result through, translating the reason of a failure into errno.
bool Succeeded(BOOL result);

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

}  // namespace zntkit::platform
