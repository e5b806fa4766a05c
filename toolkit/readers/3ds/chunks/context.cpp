/*
 * Opens, finds and closes the files of a context, which keeps them in a table whose slot number is
 * the file's index. An open tests its arguments and any pending error, picks a slot, settles what
 * becomes of a file already open under that name, and stores the new file only once it has opened.
 * Closing one file empties its slot without shrinking the table, so the indices of the others
 * hold.
 */
#include "toolkit/readers/3ds/chunks/context.h"

#include <algorithm>
#include <optional>

#include "toolkit/core/file_system.h"

namespace zntkit {
namespace {

using enum FtkError;

constexpr std::size_t kModeLengthBound = 30;

std::optional<FtkFile::Mode> ParseMode(FtkContext& context, TextView mode) {
    const std::size_t length = FtkBoundedLength(context, mode, kModeLengthBound);
    const std::size_t letter = mode.substr(0, length).find_first_of("rw");
    // An overlong mode has length 0 here, so nothing is found and the caller adds ERR_INIT_FAILED
    // to the error already pushed.
    if (letter == std::string_view::npos) return std::nullopt;
    return mode[letter] == 'r' ? FtkFile::Mode::kRead : FtkFile::Mode::kWrite;
}

std::size_t GetFolderLength(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

FtkFile* RefuseOpen(FtkContext& context, FtkError code) {
    FtkPushError(context, code);
    return nullptr;
}

}  // namespace

std::size_t FtkBoundedLength(FtkContext& context, TextView text, std::size_t bound) {
    if (!text.IsNull() && text.size() <= bound + 1) return text.size();
    FtkPushError(context, text.IsNull() ? ERR_INVALID_ARG : ERR_STRING_TOO_LONG);
    return 0;
}

FtkFile* FtkOpenFile(FtkContext& context, TextView name, TextView mode_text) {
    if (name.IsNull() || mode_text.IsNull()) return RefuseOpen(context, ERR_INVALID_ARG);
    if (FtkErrorPending(context)) return RefuseOpen(context, ERR_INIT_FAILED);

    auto& files = context.files;
    const std::size_t slot = std::find(files.begin(), files.end(), nullptr) - files.begin();
    // The search ends at files.size() when no slot is empty, so it gives 252 only when all 252 are
    // taken.
    if (slot == kFtkMaxOpenFiles) return RefuseOpen(context, ERR_TOO_MANY_FILES);
    const std::optional<FtkFile::Mode> mode = ParseMode(context, mode_text);
    if (!mode) return RefuseOpen(context, ERR_INIT_FAILED);

    if (FtkFile* earlier = FtkFindFileByName(context, name)) {
        if (earlier->GetMode() == *mode) return earlier;
        if (earlier->GetMode() == FtkFile::Mode::kRead) {
            FtkMoveAsideOpenFile(context, *earlier);
        } else {
            FtkCloseFile(context, earlier);
        }
        if (FtkErrorPending(context)) return nullptr;
    }

    auto file = std::make_unique<FtkFile>(std::string(name), *mode, static_cast<FtkFileIndex>(slot));
    if (!file->Open()) return RefuseOpen(context, ERR_OPENING_FILE);
    if (slot == files.size()) files.emplace_back();
    files[slot] = std::move(file);
    return files[slot].get();
}

bool FtkMoveAsideOpenFile(FtkContext& context, FtkFile& file) {
    const std::string folder = file.GetName().substr(0, GetFolderLength(file.GetName()));
    const std::string fresh = KFbxTempFileName(folder, "3ds").CStr();
    if (!file.Close()) return FtkPushError(context, ERR_CLOSING_FILE);
    // Only the name part of the generated path is used, put after the file's own folder: "a/" and
    // "t/x.3ds" give "a/x.3ds".
    const bool moved = file.MakeTemporary(folder + fresh.substr(GetFolderLength(fresh)));
    // Open comes first in the test, so the file is opened again even when the move failed.
    return (file.Open() && moved) || FtkPushError(context, ERR_OPENING_FILE);
}

void FtkCloseFile(FtkContext& context, FtkFile* file) {
    // A file that isn't the one in its slot of this context is left alone.
    if (!file || FtkFileByIndex(context, file->GetIndex()) != file) return;
    // The reset below destroys the file, so the current file must not go on pointing at it.
    if (context.current_file == file) context.current_file = nullptr;
    if (!file->Close()) FtkPushError(context, ERR_CLOSING_FILE);
    context.files[file->GetIndex()].reset();
}

void FtkCloseAllFiles(FtkContext& context) {
    for (const auto& file : context.files)
        FtkCloseFile(context, file.get());
    context.files.clear();
}

FtkFile* FtkFindFileByName(const FtkContext& context, std::string_view name) {
    for (const auto& file : context.files) {
        if (file && file->GetName() == name) return file.get();
    }
    return nullptr;
}

FtkFile* FtkFileByIndex(const FtkContext& context, FtkFileIndex index) {
    return index < context.files.size() ? context.files[index].get() : nullptr;
}

bool FtkSetCurrentFileByIndex(FtkContext& context, FtkFileIndex index) {
    FtkFile* file = FtkFileByIndex(context, index);
    if (file) FtkSetCurrentFile(context, file);
    return file != nullptr;
}

}  // namespace zntkit
