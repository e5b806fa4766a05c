/*
 * Whole-file and whole-tree operations built on the platform's own calls for opening, status,
 * listing and removal. Writing counts as done only once CloseChecked has closed the stream without
 * an error.
 */
#include "platform/file_system.h"

#include <utility>

namespace zntkit::platform {
namespace {

bool HasKind(std::string_view path, FileKind kind, Links links = Links::kFollow) {
    const std::optional<FileStatus> status = GetStatus(path, links);
    return status && status->kind == kind;
}

}  // namespace

bool IsRegularFile(std::string_view path) {
    return HasKind(path, FileKind::kRegular);
}

bool IsFolder(std::string_view path) {
    return HasKind(path, FileKind::kFolder);
}

bool CloseChecked(File file) {
    if (!file) return false;
    // Read before the close, which ends the stream's life; fclose may still fail while flushing
    // what is buffered.
    const bool written = std::ferror(file.get()) == 0;
    return std::fclose(file.release()) == 0 && written;
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
    const File file = OpenFile(path, "rb");
    const std::optional<std::uint64_t> size = file ? GetSize(file.get()) : std::nullopt;
    if (!size) return std::nullopt;

    std::string content(*size, '\0');
    // The size is only an upper bound: a file that shrank meanwhile gives a shorter string.
    content.resize(std::fread(content.data(), 1, content.size(), file.get()));
    if (std::ferror(file.get())) return std::nullopt;
    return content;
}

bool WriteWholeFile(std::string_view path, std::string_view content) {
    File file = OpenFile(path, "wb");
    return file && std::fwrite(content.data(), 1, content.size(), file.get()) == content.size() &&
           CloseChecked(std::move(file));
}

bool RemoveTree(std::string_view path) {
    // With a trailing separator the system would look through a link.
    path = path.substr(0, path.find_last_not_of("/\\") + 1);
    // A link to a folder is refused here, so its target keeps its contents.
    if (!HasKind(path, FileKind::kFolder, Links::kDoNotFollow)) return false;

    for (const FolderEntry& entry : ListFolder(path).value_or(std::vector<FolderEntry>{})) {
        const std::string child = std::string{path} + PathSeparator() + entry.name;
        // Results for children are dropped; the folder's own removal gives the answer.
        entry.kind == FileKind::kFolder ? RemoveTree(child) : RemoveFile(child);
    }
    return RemoveEmptyFolder(path);
}

}  // namespace zntkit::platform
