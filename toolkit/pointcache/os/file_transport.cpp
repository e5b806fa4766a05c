/*
 * Copies and moves one path onto another through the virtual FileTransport calls, so source and
 * target may belong to different kinds of storage. Transfer checks the pair and picks CopyFile or
 * TransferFolder; a folder sends its entries through TransferEntry back to Transfer, which makes
 * the walk recursive. A move is the same walk with a removal after each successful step, so the
 * entries are gone before their folder is removed.
 */
#include "toolkit/pointcache/os/file_transport.h"

#include "toolkit/pointcache/os/file_factory.h"

namespace zntkit::awOS {
namespace {

using awString::IString;
using awUtil::Error;

constexpr std::size_t kCopyBlockSize = 4096;

enum class Source { kKeep, kRemove };

void KeepFirst(Error& first, const Error& next) {
    if (!first.failed()) first = next;
}

bool IsDotEntry(const IString& name) {
    return name == u"." || name == u"..";
}

// A file of 10000 bytes passes as 4096, 4096 and 1808 bytes, the last along with kEndOfFile, so
// the block is written before the error ends the loop. The end of the file isn't passed on: the
// result is then that of the last write.
Error CopyBytes(FileTransport& source, FileTransport& target) {
    std::byte block[kCopyBlockSize];
    while (true) {
        std::size_t count = 0;
        std::size_t written = 0;
        const Error read = source.read(block, sizeof block, count);
        if (read.failed() && CodeOf(read) != ErrorCode::kEndOfFile) return read;
        const Error write = target.write(block, count, written);
        if (write.failed() || read.failed()) return write;
    }
}

// The source opens first: opening the target empties it.
Error CopyFile(FileTransport& source, FileTransport& target) {
    if (Error error = source.open(kOpenRead); error.failed()) return error;
    Error result =
        target.open(kOpenWrite).failed() ? MakeError(ErrorCode::kIoProblem) : CopyBytes(source, target);
    // A failed close counts as a failed copy, because a move removes the source after a success.
    KeepFirst(result, source.close());
    KeepFirst(result, target.close());
    return result;
}

Error Transfer(FileTransport& source, FileTransport& target, Source fate);

Error TransferEntry(FileTransport& source, FileTransport& target, const IString& name, Source fate) {
    const auto from = source.entry(name);
    const auto to = target.entry(name);
    // A link to a folder may lead back up the tree.
    if (!from || !to || (from->isLink() && from->isDirectory())) return MakeError(ErrorCode::kNotAFile);
    return Transfer(*from, *to, fate);
}

Error TransferFolder(FileTransport& source, FileTransport& target, Source fate) {
    // Moving the entries of a linked folder would empty the folder that the link points to. A copy
    // may start from such a link.
    if (fate == Source::kRemove && source.isLink()) return MakeError(ErrorCode::kNotAFile);
    if (Error error = target.createDirectory(); error.failed() && CodeOf(error) != ErrorCode::kFileExists) {
        return error;
    }
    // An existing plain file of that name can also give kFileExists, and nothing can be merged
    // into it.
    if (!target.isDirectory()) return MakeError(ErrorCode::kNotADirectory);

    std::vector<IString> names;
    Error result = source.list(names, false);
    for (const IString& name : names) {
        if (!IsDotEntry(name)) KeepFirst(result, TransferEntry(source, target, name, fate));
    }
    return result;
}

Error Transfer(FileTransport& source, FileTransport& target, Source fate) {
    if (source.isOpen() || target.isOpen()) return MakeError(ErrorCode::kOpen);
    // Opening a file for writing onto itself would empty it, and a folder copied into itself would
    // meet its own copy during the walk.
    if (source.contains(target)) return MakeError(ErrorCode::kNoOverwritePermission);
    const Error result =
        source.isDirectory() ? TransferFolder(source, target, fate) : CopyFile(source, target);
    // After a failed entry the source folder stays, though entries moved before or after the
    // failure are already gone from it.
    return result.failed() || fate == Source::kKeep ? result : source.remove();
}

}  // namespace

Error FileTransport::createDirectories() {
    return MakeError(ErrorCode::kOther, u"This function is not implemented.");
}

Error FileTransport::copyTo(FileTransport& target) {
    return Transfer(*this, target, Source::kKeep);
}

Error FileTransport::moveTo(FileTransport& target) {
    return Transfer(*this, target, Source::kRemove);
}

Error FileTransport::ownerAndGroup(FileInfo& info) const {
    info.owner = info.group = kUnknownAccount;
    return MakeError(ErrorCode::kOther, u"This function still not supported.");
}

std::unique_ptr<FileTransport> FileTransport::entry(const IString& name) const {
    if (IsDotEntry(name) || name.find(separator()) != awString::kNotFound) return nullptr;
    IString joined = path();
    // A path may be spelled with either separator, so "C:/" gets no second one.
    if (!joined.view().ends_with(separator()) && !joined.view().ends_with(u'/')) joined.append(separator());
    return FileFactory::instance().transport(joined + name);
}

}  // namespace zntkit::awOS
