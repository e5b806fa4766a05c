#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/common/open_mode.h"
#include "platform/posix/native_path.h"
#include "platform/posix/open_file.h"

namespace zntkit::platform {
namespace {

constexpr mode_t kNewFileAccess = 0666;
constexpr mode_t kNewFolderAccess = 0777;

FileKind KindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return FileKind::kRegular;
    if (S_ISDIR(status.st_mode)) return FileKind::kFolder;
    return S_ISLNK(status.st_mode) ? FileKind::kLink : FileKind::kOther;
}

// How many links to nothing a create may follow, and how often it may find the name taken since it looked, as
// the system bounds a chain of links.
constexpr int kMostOpenSteps = 40;

int AccessFlags(const OpenMode& mode) {
    return !mode.write ? O_RDONLY : mode.read ? O_RDWR : O_WRONLY;
}

int NoFollowFlag(Links links) {
    return links == Links::kDoNotFollow ? O_NOFOLLOW : 0;
}

bool IsSpecial(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return false;
    errno = S_ISDIR(status.st_mode) ? EISDIR : S_ISLNK(status.st_mode) ? ELOOP : EACCES;
    return true;
}

bool IsSameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class Descriptor {
public:
    explicit Descriptor(int value) : value_{value} {}
    ~Descriptor() {
        if (value_ >= 0) close(value_);
    }
    Descriptor(Descriptor&& other) noexcept : value_{other.Release()} {}
    Descriptor& operator=(Descriptor&&) = delete;

    int Get() const { return value_; }
    int Release() { return std::exchange(value_, -1); }
    explicit operator bool() const { return value_ >= 0; }

private:
    int value_;
};

// Where the system has no /proc, the name is opened again, as it may lead to another file by now: without
// waiting on a pipe or emptying anything, and kept only where it is still the file that was looked at.
Descriptor OpenAgainByName(const NativeText& name, const struct stat& looked_at, const OpenMode& mode,
                           Links links) {
    const int flags = AccessFlags(mode) | (mode.append ? O_APPEND : 0) | NoFollowFlag(links);
    Descriptor file{open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0 || IsSpecial(status)) return Descriptor{-1};
    if (!IsSameInode(status, looked_at)) {
        errno = EAGAIN;
        return Descriptor{-1};
    }
    if (fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK) != 0 ||
        (mode.truncate && ftruncate(file.Get(), 0) != 0)) {
        return Descriptor{-1};
    }
    return file;
}

// The name of a descriptor in a folder of them.
NativeText DescriptorPath(std::string_view descriptors, int descriptor) {
    NativeText path{descriptors};
    path += std::to_string(descriptor);
    return path;
}

// Opens what a handle that only names a file leads to, once it is known to be a regular file. Through the
// calling thread's own entry in /proc the system opens that very file, whatever its name leads to now. The
// process's entry shows the descriptors of its first thread, which another thread needn't share and which
// are gone once that thread has ended.
Descriptor OpenLookedAt(std::string_view descriptors, const Descriptor& look, const NativeText& name,
                        const OpenMode& mode, Links links) {
    struct stat status {};
    if (fstat(look.Get(), &status) != 0 || IsSpecial(status)) return Descriptor{-1};
    const NativeText own_path = DescriptorPath(descriptors, look.Get());
    const int flags = AccessFlags(mode) | (mode.truncate ? O_TRUNC : 0) | (mode.append ? O_APPEND : 0);
    Descriptor file{open(own_path.c_str(), flags | O_CLOEXEC | O_NOCTTY)};
    if (!file && errno == ENOENT) return OpenAgainByName(name, status, mode, links);
    return file;
}

// A link to nothing leads a create to where it points, as fopen follows it. A name that is no link stays.
void FollowLinkToNothing(NativeText& name) {
    char target[PATH_MAX];
    const ssize_t length = readlink(name.c_str(), target, sizeof target);
    if (length < 0 || static_cast<std::size_t>(length) == sizeof target) return;
    const std::string_view text{target, static_cast<std::size_t>(length)};
    if (text.starts_with('/')) {
        name = text;
    } else {
        name.erase(name.rfind('/') + 1);
        name += text;
    }
}

File AttachStream(Descriptor file, const OpenMode& mode) {
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0 || IsSpecial(status)) return nullptr;
    File stream{fdopen(file.Get(), mode.StreamMode())};
    if (stream) file.Release();
    return stream;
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
           IsSameInode(a, b);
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

std::optional<std::string> GetFinalPath(std::string_view path) {
    char resolved[PATH_MAX];
    if (!realpath(NativePathText(path).c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// The system's own link to an open file names its path, and what its last path was for one that has none. It
// is the calling thread's, as the process's shows the descriptors of its first thread, which another thread
// needn't share.
std::optional<std::string> GetOpenFilePath(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return std::nullopt;
    if (status.st_nlink == 0) return std::string();
    const NativeText own_path = DescriptorPath(kThreadDescriptors, fileno(file));
    char target[PATH_MAX];
    const ssize_t length = readlink(own_path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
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
    return OpenFileThrough(kThreadDescriptors, path, mode_text, links);
}

File OpenFileThrough(std::string_view descriptors, std::string_view path, std::string_view mode_text,
                     Links links) {
    const std::optional<OpenMode> mode = OpenMode::Parse(mode_text);
    if (!mode) return nullptr;

    // Merely opening some devices acts on them, and opening a pipe waits for its other end or lets that go
    // on, so a file is first only looked at, on a handle that opens nothing; what that handle leads to is
    // opened only where it is a regular file. Where nothing lay at the name, a new file is made, which can't
    // be anything else, or the look starts again where something took the name meanwhile.
    NativeText name = NativePathText(path);
    for (int step = 0; step < kMostOpenSteps; ++step) {
        if (!mode->exclusive) {
            const Descriptor look{open(name.c_str(), O_PATH | O_CLOEXEC | NoFollowFlag(links))};
            if (look) return AttachStream(OpenLookedAt(descriptors, look, name, *mode, links), *mode);
            if (errno != ENOENT || !mode->create) return nullptr;
        }
        const int flags = AccessFlags(*mode) | (mode->append ? O_APPEND : 0) | O_CREAT | O_EXCL;
        Descriptor created{open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, kNewFileAccess)};
        if (created || errno != EEXIST || mode->exclusive) return AttachStream(std::move(created), *mode);
        if (links == Links::kFollow) FollowLinkToNothing(name);
    }
    errno = ELOOP;
    return nullptr;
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
