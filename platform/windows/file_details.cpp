/*
 * Reports on files by path and puts system errors into words. Details come from a handle opened
 * with no data access, and from two further opens that test reading and writing by trying them.
 * Owner and group names come from the file's security descriptor. Memory that the system allocates
 * for an answer has a LocalFree owner while its contents are turned into UTF-8.
 */
#include "platform/file_details.h"

#include <windows.h>

#include <aclapi.h>

#include "platform/windows/win32.h"

namespace zntkit::platform {
namespace {

constexpr DWORD kLongestAccountName = 256;

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

Handle Probe(const WideText& path, DWORD access) {
    // Backup semantics let a folder open as well, and full sharing keeps the probe from shutting
    // out other users of the file. Failure becomes null, so that a Handle can be tested like a
    // pointer.
    const HANDLE handle = CreateFileW(
        path.c_str(), access | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, nullptr);
    return Handle{handle != INVALID_HANDLE_VALUE ? handle : nullptr};
}

FileDetails Failure() {
    // The last error is read before any local handle of the caller is closed, as a later system
    // call could overwrite it.
    return {.system_error = static_cast<int>(GetLastError())};
}

std::string NameOf(PSID account) {
    wchar_t name[kLongestAccountName];
    wchar_t domain[kLongestAccountName];
    DWORD name_size = kLongestAccountName;
    DWORD domain_size = kLongestAccountName;
    SID_NAME_USE use;
    if (!account || !LookupAccountSidW(nullptr, account, name, &name_size, domain, &domain_size, &use))
        return "";
    return FromWide(domain) + '\\' + FromWide(name);
}

}  // namespace

FileDetails GetDetails(std::string_view path) {
    const std::optional<WideText> long_path = ToLongFilePath(path);
    if (!long_path) return Failure();
    const Handle handle = Probe(*long_path, 0);
    if (!handle) return {};

    BY_HANDLE_FILE_INFORMATION file;
    if (!GetFileInformationByHandle(handle.get(), &file)) return Failure();
    // Both access probes are closed again within their own expressions, so neither outlives this
    // statement.
    return {.exists = true,
            .readable = Probe(*long_path, GENERIC_READ) != nullptr,
            .writable = Probe(*long_path, GENERIC_WRITE) != nullptr,
            .is_folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            .size = Join(file.nFileSizeHigh, file.nFileSizeLow),
            .created = SecondsSince1970(file.ftCreationTime),
            .modified = SecondsSince1970(file.ftLastWriteTime)};
}

std::optional<std::string> GetAccountName(std::string_view path, Account account) {
    std::optional<WideText> long_path = ToLongFilePath(path);
    if (!long_path) return std::nullopt;
    PSID owner = nullptr;
    PSID group = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(long_path->data(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, &owner, &group,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // `owner` and `group` point into the descriptor, so it may be freed only after the name has
    // been looked up.
    const LocalMemory storage{descriptor};
    return NameOf(account == Account::kOwner ? owner : group);
}

std::optional<std::string> SystemErrorText(int code) {
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
        0, nullptr);
    // The system allocated the text and stored its address in `text`, hence the cast above. It
    // gets its owner before the length is tested, so both returns free it.
    const LocalMemory storage{text};
    if (length == 0) return std::nullopt;
    return FromWide({text, length});
}

}  // namespace zntkit::platform
