#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every path is UTF-8 and may use either separator. A call that fails leaves its reason in errno.
namespace zntkit::platform {

char PathSeparator();

// Whether "/a/b" is absolute, as on POSIX, rather than a path on the current drive.
bool LeadingSeparatorIsRoot();

// The path as the system takes it: on POSIX every "\" becomes "/".
std::string NativePath(std::string_view path);

enum class Links { kFollow, kDoNotFollow };
enum class FileKind { kRegular, kFolder, kLink, kOther };

struct FileStatus {
    FileKind kind = FileKind::kOther;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
    bool operator==(const FileStatus&) const = default;
};

std::optional<FileStatus> GetStatus(std::string_view path, Links links = Links::kFollow);
bool IsRegularFile(std::string_view path);
bool IsFolder(std::string_view path);
bool IsSameFile(std::string_view first, std::string_view second);

// Tells the file that a path leads to from one that took its place: the system's number for the file, with
// the time at which its status last changed, which copying a file and setting its times leave to the system.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t changed = 0;  // in the system's own units
    bool operator==(const FileIdentity&) const = default;
};

// Follows links.
std::optional<FileIdentity> GetIdentity(std::string_view path);

// What an open file is, told by its handle, whatever its name leads to now: its status and identity as a
// path to it gives them, and the number of names that lead to it, each hard link one. Unflushed writes don't
// count.
struct OpenFileStatus {
    FileStatus status;
    FileIdentity identity;
    std::uint64_t names = 0;
};
std::optional<OpenFileStatus> GetOpenFileStatus(std::FILE* file);

// Where the system finds the folder or file that a path leads to, or an open file, now: its path from a root
// through no link, as the system spells it, and an empty one for an open file that has lost its last name.
// Nothing where the system can't tell.
std::optional<std::string> GetFinalPath(std::string_view path);
std::optional<std::string> GetOpenFilePath(std::FILE* file);

// Sets the access time too.
bool SetModifiedTime(std::string_view path, std::int64_t seconds);
// The same for an open file, whatever its name leads to now, once what was written to it is flushed.
bool SetModifiedTime(std::FILE* file, std::int64_t seconds);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens as fopen does ("r", "w", "a", with "+", "b", "t", and "x" for a file that must be new), but regular
// files only: a device or a pipe named by a model must not stall the host. `links` concerns the last
// component.
File OpenFile(std::string_view path, std::string_view mode, Links links = Links::kFollow);

// `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
bool Seek(std::FILE* file, std::int64_t offset, int origin = SEEK_SET);
std::int64_t Tell(std::FILE* file);

// Unflushed writes don't count.
std::optional<std::uint64_t> GetSize(std::FILE* file);
bool Truncate(std::FILE* file, std::int64_t size);

// Flushes, and waits until the data is on the disk.
bool Commit(std::FILE* file);

// Closes now, telling whether everything written reached the file.
bool CloseChecked(File file);

// Closes as CloseChecked does, and answers what the file is once closed, told by a handle to that file rather
// than by its name; nothing where the close failed. On Windows the close of a file that was written may still
// set its times, so there the file is looked at once more after the close, by a handle opened from its own.
std::optional<OpenFileStatus> CloseAndGetStatus(File file);

// The whole content of a regular file.
std::optional<std::string> ReadWholeFile(std::string_view path);
// Creates or empties the file and writes the content, telling whether all of it reached the file.
bool WriteWholeFile(std::string_view path, std::string_view content);

struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::kOther;  // a link is reported as a link
};

// In the system's order, without "." and "..".
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path);

// One level only; false when the folder exists already.
bool MakeFolder(std::string_view path);

// A new folder below `parent` with an unused name that starts with `prefix`, closed to other users.
std::optional<std::string> MakePrivateFolder(std::string_view parent, std::string_view prefix);

// Clears the attributes, read-only above all, that keep Windows from removing an entry.
void AllowRemoval(std::string_view path);

// Removes a file or a link, never what a link points to.
bool RemoveFile(std::string_view path);
bool RemoveEmptyFolder(std::string_view path);

// Removes a folder with all below it, following no link.
bool RemoveTree(std::string_view path);

// Replaces an existing file at `to` in one step.
bool Rename(std::string_view from, std::string_view to);

// Both are empty when the system gives none.
std::string CurrentFolder();
std::string TempFolder();

}  // namespace zntkit::platform
