#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/common/open_mode.h"
#include "platform/posix/native_path.h"

namespace zntkit::platform {
namespace {

constexpr mode_t kNewFileAccess = 0666;
constexpr mode_t kNewFolderAccess = 0777;

FileKind KindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return FileKind::kRegular;
    if (S_ISDIR(status.st_mode)) return FileKind::kFolder;
    return S_ISLNK(status.st_mode) ? FileKind::kLink : FileKind::kOther;
}

int OpenFlags(const OpenMode& mode, Links links) {
    // O_NONBLOCK keeps the open of a pipe from waiting; on a regular file it changes nothing.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    flags |= !mode.write ? O_RDONLY : mode.read ? O_RDWR : O_WRONLY;
    if (mode.create) flags |= O_CREAT;
    if (mode.truncate) flags |= O_TRUNC;
    if (mode.append) flags |= O_APPEND;
    if (mode.exclusive) flags |= O_EXCL;
    if (links == Links::kDoNotFollow) flags |= O_NOFOLLOW;
    return flags;
}

bool IsSpecial(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return false;
    errno = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
    return true;
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

char PathSeparator() {
    return '/';
}

bool LeadingSeparatorIsRoot() {
    return true;
}

NativeText NativePathText(std::string_view path) {
    NativeText native{path};
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string NativePath(std::string_view path) {
    return std::string{NativePathText(path)};
}

namespace {

FileStatus StatusOf(const struct stat& status) {
    return FileStatus{KindOf(status), static_cast<std::uint64_t>(status.st_size), status.st_mtime};
}

FileIdentity IdentityOf(const struct stat& status) {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        status.st_ctim.tv_sec * kNanosecondsPerSecond + status.st_ctim.tv_nsec};
}

}  // namespace

std::optional<FileStatus> GetStatus(std::string_view path, Links links) {
    struct stat status {};
    const int flags = links == Links::kFollow ? 0 : AT_SYMLINK_NOFOLLOW;
    if (fstatat(AT_FDCWD, NativePathText(path).c_str(), &status, flags) != 0) return std::nullopt;
    return StatusOf(status);
}

bool IsSameFile(std::string_view first, std::string_view second) {
    struct stat a {};
    struct stat b {};
    return stat(NativePathText(first).c_str(), &a) == 0 && stat(NativePathText(second).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<FileIdentity> GetIdentity(std::string_view path) {
    struct stat status {};
    if (stat(NativePathText(path).c_str(), &status) != 0) return std::nullopt;
    return IdentityOf(status);
}

std::optional<OpenFileStatus> GetOpenFileStatus(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return std::nullopt;
    return OpenFileStatus{StatusOf(status), IdentityOf(status), static_cast<std::uint64_t>(status.st_nlink)};
}

// Here a close changes nothing of what the handle shows once all is flushed.
std::optional<OpenFileStatus> CloseAndGetStatus(File file) {
    if (!file) return std::nullopt;
    std::fflush(file.get());
    const std::optional<OpenFileStatus> status = GetOpenFileStatus(file.get());
    if (!CloseChecked(std::move(file))) return std::nullopt;
    return status;
}

bool SetModifiedTime(std::string_view path, std::int64_t seconds) {
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    return utimensat(AT_FDCWD, NativePathText(path).c_str(), times, 0) == 0;
}

bool SetModifiedTime(std::FILE* file, std::int64_t seconds) {
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    return std::fflush(file) == 0 && futimens(fileno(file), times) == 0;
}

File OpenFile(std::string_view path, std::string_view mode_text, Links links) {
    const std::optional<OpenMode> mode = OpenMode::Parse(mode_text);
    if (!mode) return nullptr;

    // Merely opening some devices acts on them, so look first; then look again at what was really opened.
    const NativeText native = NativePathText(path);
    struct stat status {};
    if (stat(native.c_str(), &status) == 0 && IsSpecial(status)) return nullptr;
    const int descriptor = open(native.c_str(), OpenFlags(*mode, links), kNewFileAccess);
    if (descriptor < 0) return nullptr;

    const bool regular = fstat(descriptor, &status) == 0 && !IsSpecial(status);
    File file{regular ? fdopen(descriptor, mode->StreamMode()) : nullptr};
    if (!file) close(descriptor);
    return file;
}

bool Seek(std::FILE* file, std::int64_t offset, int origin) {
    return fseeko(file, offset, origin) == 0;
}

std::int64_t Tell(std::FILE* file) {
    return ftello(file);
}

std::optional<std::uint64_t> GetSize(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return std::nullopt;
    return status.st_size;
}

bool Truncate(std::FILE* file, std::int64_t size) {
    return std::fflush(file) == 0 && ftruncate(fileno(file), size) == 0;
}

bool Commit(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path) {
    const std::unique_ptr<DIR, FolderCloser> folder{opendir(NativePathText(path).c_str())};
    if (!folder) return std::nullopt;

    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        struct stat status {};
        if (name == "." || name == "..") continue;
        // Handed back as a path, such a name would lead to another file, even one outside the folder.
        if (name.find('\\') != std::string_view::npos) continue;
        if (fstatat(dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({std::string{name}, KindOf(status)});
    }
    return entries;
}

bool MakeFolder(std::string_view path) {
    return mkdir(NativePathText(path).c_str(), kNewFolderAccess) == 0;
}

std::optional<std::string> MakePrivateFolder(std::string_view parent, std::string_view prefix) {
    std::string name = NativePath(parent);
    if (!name.empty() && name.back() != '/') name += '/';
    name.append(prefix).append("XXXXXX");
    if (!mkdtemp(name.data())) return std::nullopt;
    return name;
}

void AllowRemoval(std::string_view) {}

bool RemoveFile(std::string_view path) {
    // Without an allocation, so that what was written in part can go when memory has run out.
    std::array<char, PATH_MAX> native;
    if (path.size() >= native.size()) return unlink(NativePathText(path).c_str()) == 0;
    *std::replace_copy(path.begin(), path.end(), native.begin(), '\\', '/') = '\0';
    return unlink(native.data()) == 0;
}

bool RemoveEmptyFolder(std::string_view path) {
    return rmdir(NativePathText(path).c_str()) == 0;
}

bool Rename(std::string_view from, std::string_view to) {
    return std::rename(NativePathText(from).c_str(), NativePathText(to).c_str()) == 0;
}

std::string CurrentFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : "";
}

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && IsFolder(folder) ? folder : "/tmp";
}

}  // namespace zntkit::platform
