/*
 * Answers questions about a file's status, its owner or group, and the system's error texts, each
 * by fresh calls to the system with nothing kept between them. Paths go through NativePathText
 * first, and account names through NameOf, which serves users and groups alike.
 */
#include "platform/file_details.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/posix/native_path.h"

namespace zntkit::platform {
namespace {

// A group's record lists all its members.
constexpr std::size_t kAccountRecordSize = 1 << 16;

// The member pointer settles the record type, so one body fits both getpwuid_r and getgrgid_r.
template <class Record, class Id, class LookUp>
std::string NameOf(Id id, LookUp look_up, char* Record::*name) {
    std::vector<char> storage(kAccountRecordSize);
    Record record{};
    Record* found = nullptr;
    look_up(id, &record, storage.data(), storage.size(), &found);
    // The name points into storage, so it is copied into the result before storage goes. Without a
    // record, found stays null and the name is empty.
    return found ? record.*name : "";
}

}  // namespace

FileDetails GetDetails(std::string_view path) {
    const NativeText native = NativePathText(path);
    struct statx status {};
    if (statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return {};
    // AT_EACCESS asks for the effective user and group, which opening a file goes by, rather than
    // the real ones.
    return {.exists = true,
            .readable = faccessat(AT_FDCWD, native.c_str(), R_OK, AT_EACCESS) == 0,
            .writable = faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0,
            .is_folder = S_ISDIR(status.stx_mode),
            .size = status.stx_size,
            // Not every file system records when a file was made.
            .created = (status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime).tv_sec,
            .modified = status.stx_mtime.tv_sec};
}

std::optional<std::string> GetAccountName(std::string_view path, Account account) {
    struct stat status {};
    if (stat(NativePathText(path).c_str(), &status) != 0) return std::nullopt;
    return account == Account::kOwner ? NameOf(status.st_uid, getpwuid_r, &passwd::pw_name)
                                      : NameOf(status.st_gid, getgrgid_r, &group::gr_name);
}

std::optional<std::string> SystemErrorText(int code) {
    // The buffer is used only to make up a text for an unknown code.
    char buffer[128];
    // This relies on the GNU form, which returns the text; the POSIX form returns an int.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    if (text == buffer) return std::nullopt;
    return text;
}

}  // namespace zntkit::platform
