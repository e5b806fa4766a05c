/*
 * Carries out file and folder operations on UTF-8 paths with Win32 calls, and hands out C streams
 * for open files. Paths are made wide first, and queries then go through a short-lived handle
 * whose description gives kind, size, times and identity. Opening a file turns such a handle into
 * a descriptor and then a stream, and ownership moves along with it. Functions that take a stream
 * borrow its handle, except the closing one, which consumes the stream. Those that change or
 * measure the file's contents through buffered writes have to mind what the stream still holds.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>

#include "platform/common/open_mode.h"
#include "platform/windows/win32.h"

namespace zntkit::platform {
namespace {

constexpr int kPrivateFolderAttempts = 100;

// Merely opening some devices acts on them, so a path is looked at before anything is opened, as on POSIX;
// what was opened is looked at again where only a file will do.
Handle OpenHandle(std::string_view path, DWORD access, DWORD disposition, DWORD flags) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    if (!wide) return nullptr;
    const HANDLE handle =
        CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, flags, nullptr);
    // INVALID_HANDLE_VALUE isn't null, so it is turned into null here for callers that test the
    // Handle.
    return Handle{Succeeded(handle != INVALID_HANDLE_VALUE) ? handle : nullptr};
}

DWORD LinkFlag(Links links) {
    return links == Links::kFollow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT;
}

// The link test comes first because a link to a folder carries both attributes: 0x410 is a link,
// 0x10 a folder. Where a caller has masked out the reparse bit, 0x410 becomes 0x10 and counts as a
// folder.
FileKind KindOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::kLink;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::kFolder : FileKind::kRegular;
}

// The system's record with the kind beside it; the kind stays kOther unless the handle proves to
// be on a disk and can be described.
struct Information : BY_HANDLE_FILE_INFORMATION {
    FileKind kind = FileKind::kOther;
};

Information Describe(HANDLE handle, Links links) {
    Information information{};
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information)) {
        // Files of cloud and deduplicated folders stay marked as reparse points after the link was followed.
        const DWORD ignored = links == Links::kFollow ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
        information.kind = KindOf(information.dwFileAttributes & ~ignored);
    }
    return information;
}

std::optional<Information> Describe(std::string_view path, Links links) {
    // No access is asked for, which is enough to read attributes, and backup semantics are what
    // lets a folder be opened at all.
    const Handle handle = OpenHandle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | LinkFlag(links));
    if (!handle) return std::nullopt;
    return Describe(handle.get(), links);
}

// Ownership moves in two steps. Once _open_osfhandle succeeds, the descriptor owns the handle, so
// the Handle must let go or it would be closed twice; before that, the Handle still closes it on
// return. If no stream can be made, closing the descriptor closes the handle too.
File AttachStream(Handle handle, const OpenMode& mode) {
    const int flags = (mode.text ? _O_TEXT : _O_BINARY) | (mode.append ? _O_APPEND : 0);
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle.get()), flags);
    if (descriptor < 0) return nullptr;
    static_cast<void>(handle.release());

    char stream_mode[4];
    // Four characters hold a mode of up to two, such as "r+", then the letter for text or binary
    // and the ending zero.
    std::snprintf(stream_mode, sizeof stream_mode, "%s%c", mode.StreamMode(), mode.text ? 't' : 'b');
    File file{_fdopen(descriptor, stream_mode)};
    if (!file) _close(descriptor);
    return file;
}

// Asked with no room, the system gives the size with the ending zero; asked with enough, the
// length without it. "C:\Temp\" gives 9 and then 8, so the text is cut to 8. If the folder's name
// grew between the calls, the second result isn't below the buffer's size and the answer is empty,
// as it is on failure.
std::string AskForFolder(DWORD(WINAPI* ask)(DWORD, LPWSTR)) {
    std::wstring folder(ask(0, nullptr), L'\0');
    const DWORD length = ask(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(length < folder.size() ? length : 0);
    return FromWide(folder);
}

bool SetTimes(HANDLE file, std::int64_t seconds) {
    // The sum is unsigned, so a time before 1970 still comes out right: -1 wraps, and adding
    // 11'644'473'600 wraps back to 11'644'473'599.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(seconds) + kSecondsFrom1601To1970) * kSystemTimeTicksPerSecond;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // The null leaves the creation time alone; the times of last access and last write both get
    // the new value.
    return Succeeded(SetFileTime(file, nullptr, &time, &time));
}

// A search handle must be closed with FindClose, not with CloseHandle as other handles are, so it
// gets a deleter of its own.
struct SearchCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};

}  // namespace

char PathSeparator() {
    return '\\';
}

bool LeadingSeparatorIsRoot() {
    return false;
}

std::string NativePath(std::string_view path) {
    return std::string{path};
}

std::optional<FileStatus> GetStatus(std::string_view path, Links links) {
    const std::optional<Information> file = Describe(path, links);
    if (!file) return std::nullopt;
    return FileStatus{file->kind, Join(file->nFileSizeHigh, file->nFileSizeLow),
                      SecondsSince1970(file->ftLastWriteTime)};
}

// A file index is unique only within its volume, so the volume's serial number is compared as
// well. Links are followed, so two names that lead to one file match; a path that can't be opened
// matches nothing, not even itself.
bool IsSameFile(std::string_view first, std::string_view second) {
    const std::optional<Information> a = Describe(first, Links::kFollow);
    const std::optional<Information> b = Describe(second, Links::kFollow);
    return a && b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber &&
           a->nFileIndexHigh == b->nFileIndexHigh && a->nFileIndexLow == b->nFileIndexLow;
}

namespace {

// The change time isn't part of what Describe reads, so it takes a second query. Where that fails,
// or the handle isn't on a disk, there is no status at all rather than half of one.
std::optional<OpenFileStatus> StatusOfHandle(HANDLE handle) {
    const Information file = Describe(handle, Links::kFollow);
    FILE_BASIC_INFO times{};
    if (file.kind == FileKind::kOther ||
        !Succeeded(GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))) {
        return std::nullopt;
    }
    return OpenFileStatus{
        FileStatus{file.kind, Join(file.nFileSizeHigh, file.nFileSizeLow),
                   SecondsSince1970(file.ftLastWriteTime)},
        FileIdentity{file.dwVolumeSerialNumber, Join(file.nFileIndexHigh, file.nFileIndexLow),
                     times.ChangeTime.QuadPart},
        file.nNumberOfLinks};
}

// The handle still belongs to the stream: it must not be closed, and is of no use once the stream
// is.
HANDLE HandleOf(std::FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

// The identity's change time is left out on purpose, as closing a written file may move it while
// the file stays the same one.
bool IsOneFile(const FileIdentity& first, const FileIdentity& second) {
    return first.volume == second.volume && first.index == second.index;
}

std::optional<std::string> FinalPathOf(HANDLE handle) {
    WideText path(MAX_PATH, L'\0');
    // A result below the buffer's size is the path's length; otherwise it is the size needed, with
    // the ending zero. A path of 300 characters first gives 301 against a buffer of 260, then 300
    // against 301, which ends the loop. A path that grows in between just takes another turn.
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        if (length < path.size()) return FromWide(std::wstring_view(path.data(), length));
        path.resize(length);
    }
}

}  // namespace

std::optional<std::string> GetFinalPath(std::string_view path) {
    const Handle handle = OpenHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!handle) return std::nullopt;
    return FinalPathOf(handle.get());
}

std::optional<std::string> GetOpenFilePath(std::FILE* file) {
    return FinalPathOf(HandleOf(file));
}

std::optional<FileIdentity> GetIdentity(std::string_view path) {
    const Handle handle = OpenHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!handle) return std::nullopt;
    const std::optional<OpenFileStatus> file = StatusOfHandle(handle.get());
    if (!file) return std::nullopt;
    return file->identity;
}

std::optional<OpenFileStatus> GetOpenFileStatus(std::FILE* file) {
    return StatusOfHandle(HandleOf(file));
}

// The close may still set the times of a file that was written through the stream, so the file is looked at
// once more through a handle of its own, opened from the stream's rather than by a name. Where the system
// can't open one, or one that leads to that very file, what the stream's handle showed before the close
// stands.
std::optional<OpenFileStatus> CloseAndGetStatus(File file) {
    if (!file) return std::nullopt;
    // What the stream still buffers goes out first, so that the size seen before the close counts
    // it.
    std::fflush(file.get());
    const std::optional<OpenFileStatus> before = GetOpenFileStatus(file.get());
    // This has to happen before the close, since afterwards there is no handle left to reopen
    // from.
    const HANDLE reopened = ReOpenFile(HandleOf(file.get()), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    const Handle kept{reopened != INVALID_HANDLE_VALUE ? reopened : nullptr};
    // A failed close gives no status, even where one was read before it, since the last writes may
    // not have arrived.
    if (!CloseChecked(std::move(file)) || !before) return std::nullopt;
    const std::optional<OpenFileStatus> after = kept ? StatusOfHandle(kept.get()) : std::nullopt;
    return after && IsOneFile(after->identity, before->identity) ? after : before;
}

bool SetModifiedTime(std::string_view path, std::int64_t seconds) {
    // Backup semantics let the time of a folder be set as well as that of a file.
    const Handle handle = OpenHandle(path, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    return handle && SetTimes(handle.get(), seconds);
}

// A time set through a handle stays when the file is closed after writes through it.
bool SetModifiedTime(std::FILE* file, std::int64_t seconds) {
    // Buffered bytes are written before the times are set; if that fails, the times aren't
    // touched.
    return std::fflush(file) == 0 &&
           SetTimes(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), seconds);
}

File OpenFile(std::string_view path, std::string_view mode_text, Links links) {
    const std::optional<OpenMode> mode = OpenMode::Parse(mode_text);
    if (!mode) return nullptr;

    const DWORD access = (mode->read ? GENERIC_READ : 0) | (mode->write ? GENERIC_WRITE : 0);
    // Truncation has no part in the choice here: an existing file is opened with its contents
    // whole, and is emptied only after it has proved to be a regular file.
    const DWORD disposition = mode->exclusive ? CREATE_NEW : mode->create ? OPEN_ALWAYS : OPEN_EXISTING;
    // The anonymous level keeps the server of a named pipe from borrowing the host's identity.
    const DWORD flags = SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS | LinkFlag(links);
    Handle handle = OpenHandle(path, access, disposition, flags);
    if (!handle) return nullptr;
    // With links not followed, the handle is on the link itself, whose kind is kLink, so a link is
    // refused here too. The open itself succeeded, so errno has to be set by hand.
    if (Describe(handle.get(), links).kind != FileKind::kRegular) {
        errno = EACCES;
        return nullptr;
    }
    // The handle is new and its position is 0, so setting the end there empties the file.
    if (mode->truncate && !Succeeded(SetEndOfFile(handle.get()))) return nullptr;
    return AttachStream(std::move(handle), *mode);
}

bool Seek(std::FILE* file, std::int64_t offset, int origin) {
    return _fseeki64(file, offset, origin) == 0;
}

std::int64_t Tell(std::FILE* file) {
    return _ftelli64(file);
}

std::optional<std::uint64_t> GetSize(std::FILE* file) {
    // Nothing is flushed first, so bytes that are still in the stream's buffer aren't counted.
    const std::int64_t size = _filelengthi64(_fileno(file));
    if (size < 0) return std::nullopt;
    return size;
}

bool Truncate(std::FILE* file, std::int64_t size) {
    // The flush comes first because buffered bytes written after the cut could lengthen the file
    // again. A size beyond the end extends the file with zeros.
    return size >= 0 && std::fflush(file) == 0 && _chsize_s(_fileno(file), size) == 0;
}

bool Commit(std::FILE* file) {
    // Two steps are needed: fflush hands the stream's buffer to the system, and _commit has the
    // system write its own buffers to the disk.
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    if (!wide || !IsFolder(path)) return std::nullopt;
    WIN32_FIND_DATAW found;
    const HANDLE first = FindFirstFileW((*wide + L"\\*").c_str(), &found);
    if (!Succeeded(first != INVALID_HANDLE_VALUE)) return std::nullopt;
    const std::unique_ptr<void, SearchCloser> search{first};

    std::vector<FolderEntry> entries;
    // FindFirstFileW has already filled `found` with the first entry, so the body runs before the
    // next one is asked for.
    do {
        std::string name = FromWide(found.cFileName);
        if (name != "." && name != "..") entries.push_back({std::move(name), KindOf(found.dwFileAttributes)});
    } while (FindNextFileW(search.get(), &found));
    return entries;
}

bool MakeFolder(std::string_view path) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    return wide && Succeeded(CreateDirectoryW(wide->c_str(), nullptr));
}

std::optional<std::string> MakePrivateFolder(std::string_view parent, std::string_view prefix) {
    // The folder inherits its access rights, and a user's temporary folder is already their own.
    static std::atomic<std::uint64_t> serial{GetTickCount64()};
    std::string stem{parent};
    if (!stem.empty() && stem.back() != '\\' && stem.back() != '/') stem += '\\';
    // With parent "C:\Temp", prefix "kit", process 42 and serial 1000, the first name tried is
    // "C:\Temp\kit42-1000".
    stem.append(prefix).append(std::to_string(GetCurrentProcessId())).append("-");

    for (int attempt = 0; attempt < kPrivateFolderAttempts; ++attempt) {
        std::string name = stem + std::to_string(serial++);
        // Creating a folder fails if the name exists, so a name returned here is a folder that
        // this very call made. Only a taken name is worth another number; other errors would come
        // back each time.
        if (MakeFolder(name)) return name;
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

// A read-only file can't be deleted, and setting the normal attribute clears that mark along with
// the others, such as hidden. The result is ignored, as the removal itself will report a failure.
void AllowRemoval(std::string_view path) {
    if (const std::optional<WideText> wide = ToWideFilePath(path))
        SetFileAttributesW(wide->c_str(), FILE_ATTRIBUTE_NORMAL);
}

bool RemoveFile(std::string_view path) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    if (!wide) return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (!Succeeded(attributes != INVALID_FILE_ATTRIBUTES)) return false;
    // A link to a folder is itself a folder.
    const bool folder_link = KindOf(attributes) == FileKind::kLink && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    // DeleteFileW refuses anything that is a folder, so a link to one goes through
    // RemoveDirectoryW, which removes the link and not what it leads to. A real folder is still
    // handed to DeleteFileW, and so stays.
    return Succeeded(folder_link ? RemoveDirectoryW(wide->c_str()) : DeleteFileW(wide->c_str()));
}

bool RemoveEmptyFolder(std::string_view path) {
    const std::optional<WideText> wide = ToWideFilePath(path);
    return wide && Succeeded(RemoveDirectoryW(wide->c_str()));
}

bool Rename(std::string_view from, std::string_view to) {
    const std::optional<WideText> wide_from = ToWideFilePath(from);
    const std::optional<WideText> wide_to = ToWideFilePath(to);
    // An existing file at the target is replaced. Copying isn't allowed for, so a file's move to
    // another volume fails rather than turning into a copy and a delete.
    return wide_from && wide_to &&
           Succeeded(MoveFileExW(wide_from->c_str(), wide_to->c_str(), MOVEFILE_REPLACE_EXISTING));
}

std::string CurrentFolder() {
    return AskForFolder(GetCurrentDirectoryW);
}

std::string TempFolder() {
    return AskForFolder(GetTempPathW);
}

}  // namespace zntkit::platform
