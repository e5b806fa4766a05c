// Paths as text. "\" and "/" both separate components on every platform, because model files store either.
// A path is absolute when it contains ":" or begins with "\\"; on POSIX also when it begins with one
// separator. Only KFbxGetFullPath, KFbxGetCurrentDirectory and the relative paths consult the process.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit {

constexpr bool IsPathSeparator(char character) {
    return character == '/' || character == '\\';
}

// `folder` with "/" appended unless it is empty or already ends with a separator.
KString WithTrailingSeparator(TextView folder);

// False for a null path.
bool KFbxIsRelativePath(TextView path);

// `file` alone when it is absolute or `folder` is empty.
KString KFbxPathJoin(TextView folder, TextView file);
KString KFbxJoinAndCleanPath(TextView folder, TextView file);

// `extension` carries its own dot.
KString KFbxChangeFileExtension(TextView path, TextView extension);
KString KFbxExtractFileName(TextView path, bool keep_extension = true);
// Without the dot.
KString KFbxExtractFileExtension(TextView path);
// The text before the last "/", else before the last "\", else the whole path. On POSIX a file in the root
// gives that root.
KString KFbxExtractDirectory(TextView path);
// As KFbxExtractDirectory, but empty for a path without a separator.
KString KFbxExtractFolder(TextView path);
// Ignore letter case; `extension` has no dot.
bool KFbxHasExtension(TextView path, TextView extension);
bool KFbxHasFbxExtension(TextView path);

// Whether a name that a file supplies can only mean an ordinary file directly inside a folder: no separator,
// drive or stream, no "." or "..", and none of the device names of Windows.
bool IsPlainFileName(TextView name);

// "E:" or "\\SERVER\SHARE", in capitals; empty when the path has neither.
KString KFbxGetDriveRoot(TextView path);
// The path's folder (the current one when it names none) after its drive root, ending with "/".
KString KFbxGetFolderWithoutRoot(TextView path);
// The components that lie between two separators, as views of `path`: "\a\b\" gives "a" and "b".
HookVector<std::string_view> KFbxSplitPath(std::string_view path);

// Resolves "." and ".." and joins with "\". Empty when an absolute path climbs above its root.
KString KFbxCleanPath(TextView path);
std::u16string KFbxCleanPathWide(std::u16string_view path);

// Empty when the system can't tell.
KString KFbxGetCurrentDirectory();
// Absolute and cleaned.
KString KFbxGetFullPath(TextView path);

// `to` as seen from the folder of `from`, joined with "/"; the absolute `to` when their roots differ. The
// last component of either path counts as a file name, so pass a folder through WithTrailingSeparator.
KString KFbxGetRelativePath(TextView from, TextView to);
// The same, cleaned.
KString KFbxGetRelativeFilePath(TextView base, TextView file);

}  // namespace zntkit
