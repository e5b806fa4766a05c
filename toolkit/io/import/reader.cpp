/*
 * Shared base behaviour for the file readers: opening from a stream, closing, recording errors and
 * checking node names. A stream whose named file exists is opened by that name; any other is first
 * written to a temporary file, which then goes through the same open by name that the subclass
 * implements. The path of that file stays with the reader until FileClose or the destructor
 * removes it. Failures go through Fail, which stores the code and returns false.
 */
#include "toolkit/io/import/reader.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/io/file/streams/file.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/node_finder.h"

namespace zntkit {
namespace {

// Indexed by Error, so the order must match the enum. kFileLayer, the last value, has no entry,
// and FailAs supplies its text.
constexpr const char* kErrorMessages[] = {
    "File is corrupted",
    "File version is not supported yet",
    "File version is not supported anymore",
    "File not opened",
    "File not created",
    "Wrong password",
    "Stream options not set",
    "Invalid document handle",
    "Document other than scene are not supported",
    "Unidentified error",
};

constexpr std::size_t kCopyBlockSize = 32768;

bool CopyStream(KFile& stream, platform::File copy) {
    std::vector<char> block(kCopyBlockSize);
    // Starts from the beginning, wherever the caller left the stream. 70000 bytes then arrive as
    // blocks of 32768, 32768 and 4464.
    stream.Seek(KSeekOrigin::kStart, 0);
    while (const std::size_t count = stream.Read(block.data(), block.size())) {
        if (std::fwrite(block.data(), 1, count, copy.get()) != count) return false;
    }
    // A read of zero ends the loop at the end of the data and on an error alike, so the error
    // state tells them apart. The checked close catches writes that fail only when flushed.
    return !stream.IsError() && platform::CloseChecked(std::move(copy));
}

void RemoveCopy(const KString& path) noexcept {
    try {
        if (!path.IsEmpty()) platform::RemoveFile(path);
    } catch (const std::bad_alloc&) {
        // A stray temporary file is no reason to stop a teardown.
    }
}

}  // namespace

KFbxReader::KFbxReader(KFbxManager& manager) : manager_(manager), error_(kErrorMessages) {}

KFbxReader::~KFbxReader() {
    // CloseFile can't be called here, since the subclass part is already destroyed.
    RemoveTemporaryCopy();
}

bool KFbxReader::FileOpen(TextView name, KFbxReaderOpenFlags /*flags*/) {
    return FileOpen(name);
}

bool KFbxReader::FileOpen(KFile& stream) {
    if (KFbxFileExists(stream.GetFileName())) return FileOpen(stream.GetFileName());

    if (IsFileOpen()) FileClose();
    KString path = KFbxTempFileName(KFbxGetTempFolder(), "kfbxreader");
    platform::File copy = platform::OpenFile(path, "wbx");
    if (!copy) return Fail(Error::kFileNotCreated);

    ScopeExit remove_copy([&path] { RemoveCopy(path); });
    if (!CopyStream(stream, std::move(copy))) return Fail(Error::kFileNotCreated);
    if (!FileOpen(path)) return false;
    remove_copy.Dismiss();
    // Stored only after the open succeeded, so that a FileClose made during it can't delete the
    // new file.
    temporary_copy_ = std::move(path);
    return true;
}

bool KFbxReader::FileClose() {
    const bool closed = CloseFile();
    // Comes after the close because some systems refuse to delete an open file.
    RemoveTemporaryCopy();
    return closed;
}

void KFbxReader::RemoveTemporaryCopy() noexcept {
    RemoveCopy(temporary_copy_);
    temporary_copy_.Clear();
}

Owned<KFbxStreamOptions> KFbxReader::GetNestedReadOptions(KFbx& /*file*/) {
    Fail(Error::kUnidentified);
    return nullptr;
}

bool KFbxReader::ReadNestedScene(KFbxScene& /*scene*/, KFbxStreamOptions& /*options*/, KFbx& /*file*/) {
    return Fail(Error::kUnidentified);
}

bool KFbxReader::CheckDuplicateNodeNames(KFbxNode* root, KString& message) {
    KFbxNodeFinderDuplicateName finder;
    if (root) finder(*root);
    HookSet<KString> reported;
    for (const KFbxNode* node : finder.GetNodeList()) {
        // The set lets each name through once, so three listed nodes called "Arm" add one line.
        if (reported.insert(node->GetNameString()).second) message += "\n    " + node->GetNameString();
    }
    return reported.empty();
}

bool KFbxReader::Fail(Error error) {
    error_.SetLastErrorID(error);
    return false;
}

bool KFbxReader::FailAs(const KFbx& file) {
    const int code = file.GetLastErrorID();
    if (code >= KFbx::kFileCorrupted && code <= KFbx::kFileNotCreated) return Fail(static_cast<Error>(code));
    error_.SetLastError(Error::kFileLayer, file.GetLastErrorString());
    return false;
}

KFbxScene* KFbxReader::RequireScene(KFbxDocument* document) {
    KFbxScene* scene = KFbxObjectCast<KFbxScene>(document);
    if (!scene) Fail(document ? Error::kDocumentNotSupported : Error::kInvalidDocumentHandle);
    return scene;
}

}  // namespace zntkit
