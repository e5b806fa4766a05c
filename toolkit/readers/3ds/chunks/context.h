// The frame of the 3D Studio chunk toolkit. An operation that fails pushes an error onto its context, and
// what it answers is then not to be relied on: callers test FtkErrorPending.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/readers/3ds/chunks/errors.h"
#include "toolkit/readers/3ds/chunks/file.h"

namespace zntkit {

inline constexpr int kFtkMaxOpenFiles = 252;

// All the state of one user of the toolkit. Contexts share nothing, so neither an error nor a close in one
// reaches another.
struct FtkContext {
    FtkErrorStack errors;
    // By file index. A closed file leaves its slot to the next one.
    std::vector<std::unique_ptr<FtkFile>> files;
    FtkFile* current_file = nullptr;
};

// Answers false, for the caller to pass on.
inline bool FtkPushError(FtkContext& context, FtkError code) {
    context.errors.Push(code);
    return false;
}

inline bool FtkErrorPending(const FtkContext& context) {
    return !context.errors.GetErrors().empty();
}

// The text's length; 0, and an error, for null and for more than `bound` + 1 characters.
std::size_t FtkBoundedLength(FtkContext& context, TextView text, std::size_t bound);

// The first "r" or "w" in `mode` decides. A file that is already open that way is answered as it is; one that
// is open for reading is moved aside before it is written. Null on failure, and while an error is pending.
FtkFile* FtkOpenFile(FtkContext& context, TextView name, TextView mode);
// Gives the file a temporary name in its folder, so that it can still be read while its path is written anew.
bool FtkMoveAsideOpenFile(FtkContext& context, FtkFile& file);
// Accepts null.
void FtkCloseFile(FtkContext& context, FtkFile* file);
void FtkCloseAllFiles(FtkContext& context);

// Both are null when there is no such file.
FtkFile* FtkFindFileByName(const FtkContext& context, std::string_view name);
FtkFile* FtkFileByIndex(const FtkContext& context, FtkFileIndex index);

inline bool FtkIsFileIndexValid(const FtkContext& context, FtkFileIndex index) {
    return FtkFileByIndex(context, index) != nullptr;
}

// The current file is the one that the primitive readers read.

inline void FtkSetCurrentFile(FtkContext& context, FtkFile* file) {
    context.current_file = file;
}
// False, with nothing changed, for an empty slot.
bool FtkSetCurrentFileByIndex(FtkContext& context, FtkFileIndex index);

inline FtkFile* FtkCurrentFile(const FtkContext& context) {
    return context.current_file;
}
inline FtkFileIndex FtkCurrentFileIndex(const FtkContext& context) {
    return context.current_file ? context.current_file->GetIndex() : kFtkNoFile;
}
inline std::uint64_t FtkTell(const FtkContext& context) {
    return context.current_file ? context.current_file->Tell() : 0;
}
inline void FtkSeek(FtkContext& context, std::uint64_t position) {
    if (context.current_file) context.current_file->Seek(position);
}

}  // namespace zntkit
