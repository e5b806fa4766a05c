// Files and folders by UTF-8 path. Failure shows in the result and nowhere else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "toolkit/core/string.h"

namespace zntkit {

// Whether the file opens for reading.
bool KFbxFileExists(TextView path);
// True for an empty path.
bool KFbxFolderExists(TextView path);

// Both are 0 for a file that has no status. Times are seconds since 1970.
std::int64_t KFbxGetFileSize(TextView path);
std::int64_t KFbxGetFileTime(TextView path);
bool KFbxSetFileTime(TextView path, std::int64_t seconds);

// False on any error, for a copy onto itself, and for an empty source, whose empty copy stays.
bool KFbxCopyFile(TextView destination, TextView source);
enum class NewFileCopy {
    kCopied,
    kNotCreated,  // nothing was written: the source didn't open, or the destination couldn't be created
    kIncomplete,  // the new file stays as far as it was written, empty for an empty source
};
// As KFbxCopyFile, but only into a file that it creates: never one that lies at the destination already, and
// never through a link there. With a time, the new file takes it as its modification time before it is
// closed, so that the time goes to that file whatever is put at its name once it is written.
NewFileCopy KFbxCopyToNewFile(TextView destination, TextView source,
                              std::optional<std::int64_t> modified = std::nullopt);
// The same from a source that is open already, from where it stands, for a caller that decides on what the
// handles show rather than on what names lead to: the copy of an empty source counts as any other and takes
// the time too, and `written` gets what the new file is once closed, told by its handle, whatever its name
// leads to by then. A copy whose file the system can't describe so is incomplete.
NewFileCopy KFbxCopyToNewFile(TextView destination, std::FILE* source, std::optional<std::int64_t> modified,
                              std::optional<platform::OpenFileStatus>& written);

// Creates the folders that lead to `path`; its last component too only when a separator follows it.
bool KFbxCreateFolderRecursive(TextView path);

// Deletes the folder's files, its sub-folders when `recursive`, and then the folder, which decides the
// result. Follows no link and refuses a path that cleans to nothing.
bool KFbxDeleteFolder(TextView path, bool recursive);
// As KFbxDeleteFolder without recursion, but read-only files go too.
void KFbxDeleteFolderFiles(TextView path);

KString KFbxGetTempFolder();
// An unused name that begins with `prefix`, in the first that exists of $TMP, `folder` and the current
// folder. Nothing is created, so open it exclusively.
KString KFbxTempFileName(TextView folder, TextView prefix);

// As fgets, but a line may also end with CR or CR LF.
char* KFbxReadLine(char* buffer, int size, std::FILE* stream);

// Walks the entries of a folder, "." and ".." first and the others by name.
class KFbxDirectoryIterator {
public:
    // A path with a "*" in its last component lists the matching entries, ignoring case. On success the first
    // entry is current.
    bool Open(TextView path);
    // Creates the folder (one level) first.
    bool OpenPath(TextView path);
    // False when there is no further entry.
    bool Next();
    void Close();
    bool IsValid() const { return !entries_.empty(); }

    KString GetFileName() const;
    // Without the dot.
    KString GetExtension() const;
    bool IsDirectory() const;

private:
    struct Entry {
        KString name;
        bool is_folder;
    };

    std::vector<Entry> entries_;
    std::size_t current_ = 0;
};

}  // namespace zntkit
