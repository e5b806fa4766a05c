/*
 * Creates folders level by level and files under free names, recording each one that it made for
 * RemoveAll.
 */
#include "toolkit/io/import/processors/scratch_files.h"

#include "platform/file_system.h"
#include "toolkit/core/path.h"

namespace zntkit {
namespace {

constexpr int kMaxNamesakes = 9999;

}  // namespace

bool ScratchFiles::MakeFolder(TextView folder) {
    const KString path = WithTrailingSeparator(KFbxGetFullPath(WithTrailingSeparator(folder)));
    // Starts past a leading separator: "/a/b/" yields "/a", then "/a/b".
    for (int end = 1; end < path.GetLength(); ++end) {
        if (!IsPathSeparator(path[end])) continue;
        const KString level = path.Left(end);
        if (platform::MakeFolder(level)) folders_.push_back(level);
    }
    return platform::IsFolder(path);
}

std::optional<KString> ScratchFiles::MakeFile(TextView folder, TextView name) {
    const KString base = KFbxExtractFileName(name, false);
    const KString stem = WithTrailingSeparator(KFbxGetFullPath(WithTrailingSeparator(folder))) + base;
    // The name must come without a folder, since the length of its base marks where the extension
    // starts.
    const std::string_view extension = name.substr(base.View().size());
    for (int number = 0; number < kMaxNamesakes; ++number) {
        const KString path = (number == 0 ? stem : stem + number) + extension;
        // Exclusive mode fails on an existing file: "a.fx" taken, "a1.fx" is next.
        if (platform::OpenFile(path, "wbx")) return files_.emplace_back(path);
        // With nothing at the path, the failure has another cause that no number would cure.
        if (!platform::GetStatus(path, platform::Links::kDoNotFollow)) break;
    }
    return std::nullopt;
}

void ScratchFiles::RemoveAll() {
    for (; !files_.empty(); files_.pop_back()) {
        platform::RemoveFile(files_.back());
    }
    // Backwards, so that subfolders go before their parents.
    for (; !folders_.empty(); folders_.pop_back()) {
        platform::RemoveEmptyFolder(folders_.back());
    }
}

}  // namespace zntkit
