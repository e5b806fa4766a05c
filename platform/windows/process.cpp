/*
 * Asks the system about the running process and loads DLLs, converting between UTF-8 outside and
 * wide text inside. A SharedLibrary settles its handle, or else its error text, in the
 * constructor; symbol lookup and the destructor then go by whether the handle is null.
 */
#include "platform/process.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/file_details.h"
#include "platform/windows/win32.h"

namespace zntkit::platform {
namespace {

constexpr DWORD kLongestPath = 32'768;

}  // namespace

std::vector<std::string> GetArguments(int /*argc*/, char** /*argv*/) {
    // main's own arguments went through the code page, which loses most of Unicode.
    int count = 0;
    // The array and its strings are one block, so a single LocalFree frees them.
    const std::unique_ptr<LPWSTR[], decltype(&LocalFree)> wide{CommandLineToArgvW(GetCommandLineW(), &count),
                                                               LocalFree};
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) {
        arguments.push_back(FromWide(wide[i]));
    }
    return arguments;
}

std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    // On success the length no longer counts the terminating NUL.
    return GetComputerNameW(name, &length) ? FromWide({name, length}) : "";
}

bool IsTerminal(std::FILE* stream) {
    return stream && _isatty(_fileno(stream)) != 0;
}

std::string ProgramFolder() {
    std::wstring path(kLongestPath, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
    // "C:\a\b.exe" gives "C:\a\"; with no backslash, npos + 1 wraps to 0 and the result is empty.
    return FromWide(path.substr(0, path.rfind(L'\\') + 1));
}

std::string_view SharedLibrary::Extension() {
    return ".dll";
}

bool SharedLibrary::IsLoaded(std::string_view path) {
    // This takes no reference, so it doesn't keep the module loaded.
    return GetModuleHandleW(ToWide(path).c_str()) != nullptr;
}

SharedLibrary::SharedLibrary(std::string_view path) : handle_{LoadLibraryW(ToWide(path).c_str())} {
    if (handle_) return;
    // Read at once, before another call can overwrite it.
    const DWORD code = GetLastError();
    error_ = SystemErrorText(static_cast<int>(code)).value_or("error " + std::to_string(code));
    // The system's messages end in a line break.
    error_.erase(error_.find_last_not_of(" \r\n") + 1);
}

SharedLibrary::~SharedLibrary() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

SharedLibrary::Symbol SharedLibrary::FindSymbol(const char* name) const {
    return handle_ ? reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

}  // namespace zntkit::platform
