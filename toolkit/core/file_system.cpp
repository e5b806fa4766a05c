#include "toolkit/core/file_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/path.h"

namespace zntkit {
namespace {

using platform::FileKind;

constexpr std::size_t kCopyBufferSize = 1 << 20;

// Empty unless `path` names a real folder below a root, rather than a link to one.
KString DeletableFolder(TextView path) {
    const KString folder = KFbxCleanPath(path);
    if (folder.IsEmpty() || IsPathSeparator(folder.View().back())) return {};
    const auto status = platform::GetStatus(folder, platform::Links::kDoNotFollow);
    return status && status->kind == FileKind::kFolder ? folder : KString();
}

bool DeleteFilesAndFolder(const KString& folder, bool clear_attributes) {
    const auto entries = platform::ListFolder(folder);
    if (!entries) return false;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.kind == FileKind::kFolder) continue;
        const KString file = folder + '/' + entry.name;
        if (clear_attributes) platform::AllowRemoval(file);
        platform::RemoveFile(file);
    }
    if (clear_attributes) platform::AllowRemoval(folder);
    return platform::RemoveEmptyFolder(folder);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;  // by tradition, with or without a dot
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t after_star = 0;
    std::size_t star_reach = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            after_star = ++p;
            star_reach = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ascii::ToLower(pattern[p]) == ascii::ToLower(name[n]))) {
            ++p;
            ++n;
        } else if (after_star > 0) {
            p = after_star;
            n = ++star_reach;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

// What a copy into a file asks beyond its bytes.
struct CopyRules {
    std::optional<std::int64_t> modified;
    bool empty_is_copy = false;
    std::optional<platform::OpenFileStatus>* written = nullptr;
};

NewFileCopy CopyInto(platform::File out, std::FILE* in, void* buffer, const CopyRules& rules) {
    bool copied = rules.empty_is_copy;
    while (const std::size_t count = std::fread(buffer, 1, kCopyBufferSize, in)) {
        if (std::fwrite(buffer, 1, count, out.get()) != count) return NewFileCopy::kIncomplete;
        copied = true;
    }
    if (!copied || std::ferror(in)) return NewFileCopy::kIncomplete;
    if (rules.modified) platform::SetModifiedTime(out.get(), *rules.modified);
    bool complete = false;
    if (rules.written) {
        *rules.written = platform::CloseAndGetStatus(std::move(out));
        complete = rules.written->has_value();
    } else {
        complete = platform::CloseChecked(std::move(out));
    }
    return complete ? NewFileCopy::kCopied : NewFileCopy::kIncomplete;
}

// The destination is opened only once the source is, so that a source that can't be read leaves no file.
NewFileCopy CopyOpened(TextView destination, std::FILE* in, std::string_view mode, platform::Links links,
                       const CopyRules& rules = {}) {
    const HookPtr<void> buffer(KMallocHook(kCopyBufferSize));
    if (!buffer || !in) return NewFileCopy::kNotCreated;
    platform::File out = platform::OpenFile(destination, mode, links);
    if (!out) return NewFileCopy::kNotCreated;
    return CopyInto(std::move(out), in, buffer.get(), rules);
}

NewFileCopy CopyOpened(TextView destination, TextView source, std::string_view mode, platform::Links links,
                       const CopyRules& rules = {}) {
    const platform::File in = platform::OpenFile(source, "rb");
    return CopyOpened(destination, in.get(), mode, links, rules);
}

}  // namespace

bool KFbxFileExists(TextView path) {
    return !path.empty() && platform::OpenFile(path, "rb");
}

bool KFbxFolderExists(TextView path) {
    return path.empty() || platform::IsFolder(path);
}

std::int64_t KFbxGetFileSize(TextView path) {
    const auto status = platform::GetStatus(path);
    return status ? SaturatingCast<std::int64_t>(status->size) : 0;
}

std::int64_t KFbxGetFileTime(TextView path) {
    const auto status = platform::GetStatus(path);
    return status ? status->modified : 0;
}

bool KFbxSetFileTime(TextView path, std::int64_t seconds) {
    return platform::SetModifiedTime(KFbxGetFullPath(path), seconds);
}

bool KFbxCopyFile(TextView destination, TextView source) {
    return !platform::IsSameFile(destination, source) &&
           CopyOpened(destination, source, "wb", platform::Links::kFollow) == NewFileCopy::kCopied;
}

NewFileCopy KFbxCopyToNewFile(TextView destination, TextView source, std::optional<std::int64_t> modified) {
    return CopyOpened(destination, source, "wbx", platform::Links::kDoNotFollow, {modified});
}

NewFileCopy KFbxCopyToNewFile(TextView destination, std::FILE* source, std::optional<std::int64_t> modified,
                              std::optional<platform::OpenFileStatus>& written) {
    written.reset();
    return CopyOpened(destination, source, "wbx", platform::Links::kDoNotFollow, {modified, true, &written});
}

bool KFbxCreateFolderRecursive(TextView path) {
    const std::string_view folder_part = path.substr(0, path.find_last_of("/\\") + 1);
    const KString folder = WithTrailingSeparator(KFbxGetFullPath(folder_part));
    if (platform::IsFolder(folder)) return true;
    // A level that can't be made may be a root, or another thread's work: only the outcome counts.
    const std::string_view levels = folder;
    for (std::size_t end = 1; end < levels.size(); ++end) {
        if (IsPathSeparator(levels[end])) platform::MakeFolder(levels.substr(0, end));
    }
    return platform::IsFolder(folder);
}

bool KFbxDeleteFolder(TextView path, bool recursive) {
    const KString folder = DeletableFolder(path);
    if (folder.IsEmpty()) return false;
    return recursive ? platform::RemoveTree(folder) : DeleteFilesAndFolder(folder, false);
}

void KFbxDeleteFolderFiles(TextView path) {
    if (const KString folder = DeletableFolder(path); !folder.IsEmpty()) DeleteFilesAndFolder(folder, true);
}

KString KFbxGetTempFolder() {
    return platform::TempFolder();
}

KString KFbxTempFileName(TextView folder, TextView prefix) {
    static std::atomic<std::uint32_t> names_given{0};

    KString parent = std::getenv("TMP");
    if (!platform::IsFolder(parent))
        parent = platform::IsFolder(folder) ? KString(folder) : KFbxGetCurrentDirectory();
    const KString stem = WithTrailingSeparator(parent) + prefix +
                         FormatInteger(std::chrono::steady_clock::now().time_since_epoch().count()) + '_';
    for (;;) {
        const KString name = stem + FormatInteger(names_given++);
        if (!platform::GetStatus(name, platform::Links::kDoNotFollow)) return name;
    }
}

char* KFbxReadLine(char* buffer, int size, std::FILE* stream) {
    if (size < 1) return nullptr;
    int length = 0;
    while (length < size - 1) {
        const int character = std::getc(stream);
        if (character == EOF) break;
        if (length > 0 && buffer[length - 1] == '\r' && character != '\n') {
            std::ungetc(character, stream);
            break;
        }
        buffer[length++] = static_cast<char>(character);
        if (character == '\n') break;
    }
    buffer[length] = '\0';
    return length > 0 || size == 1 ? buffer : nullptr;
}

bool KFbxDirectoryIterator::Open(TextView path) {
    Close();
    KString folder = path;
    KString pattern = "*";
    if (const KString name = KFbxExtractFileName(path); name.FindChar('*') >= 0) {
        pattern = name;
        folder = KString(path.substr(0, path.size() - name.View().size())) + '.';
    }
    auto listing = platform::ListFolder(folder);
    if (!listing) return false;

    std::sort(listing->begin(), listing->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    listing->insert(listing->begin(), {{".", FileKind::kFolder}, {"..", FileKind::kFolder}});
    for (const auto& [name, kind] : *listing) {
        if (!MatchesPattern(name, pattern)) continue;
        const bool links_to_folder = kind == FileKind::kLink && platform::IsFolder(folder + '/' + name);
        entries_.push_back({name, kind == FileKind::kFolder || links_to_folder});
    }
    return IsValid();
}

bool KFbxDirectoryIterator::OpenPath(TextView path) {
    platform::MakeFolder(KFbxCleanPath(path));
    return Open(path);
}

bool KFbxDirectoryIterator::Next() {
    if (current_ + 1 >= entries_.size()) return false;
    ++current_;
    return true;
}

void KFbxDirectoryIterator::Close() {
    entries_.clear();
    current_ = 0;
}

KString KFbxDirectoryIterator::GetFileName() const {
    return IsValid() ? entries_[current_].name : KString();
}

KString KFbxDirectoryIterator::GetExtension() const {
    return KFbxExtractFileExtension(GetFileName());
}

bool KFbxDirectoryIterator::IsDirectory() const {
    return IsValid() && entries_[current_].is_folder;
}

}  // namespace zntkit
