/*
 * Implements FileTransport over the platform layer and C streams. Each transport keeps the path as
 * it was given, for callers, and a trimmed UTF-8 form, for the system. A file must be opened
 * before it is read or written, while queries, listing, moving and removing work from the path
 * alone. Moving tries a rename first and falls back on the copying walk of the base class. The
 * factory accepts plain paths and turns "file:" URLs into paths before it builds a transport.
 */
#include "toolkit/pointcache/os/local_file_transport.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/file_details.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"
#include "toolkit/pointcache/os/filename.h"

namespace zntkit::awOS {
namespace {

using awString::IString;
using awUtil::Error;
using enum ErrorCode;

constexpr std::u16string_view kSeparators = u"\\/";
constexpr std::u16string_view kFileScheme = u"file:";
constexpr std::uint32_t kLongestListedPath = 260;

bool EndsWithSeparator(const IString& path) {
    return !path.isEmpty() && kSeparators.find(path.view().back()) != kSeparators.npos;
}

// With a trailing separator the system would look through a link.
IString WithoutTrailingSeparator(IString path) {
    // "/" and "D:\" keep their separator, since they would stop naming the root without it.
    while (EndsWithSeparator(path) && path.length() > 1 && !(path.length() == 3 && path[1] == u':')) {
        path.erase(path.lastIndex(), 1);
    }
    return path;
}

// Empty, which no file opens with, for neither or both of reading and writing.
std::string OpenMode(unsigned flags) {
    const char translation = flags & kOpenText ? 't' : 'b';
    // Appending takes precedence over the read and write flags, and its mode also allows reading.
    if (flags & kOpenAppend) return {'a', '+', translation};
    const bool reads = (flags & kOpenRead) != 0;
    const bool writes = (flags & kOpenWrite) != 0;
    return reads == writes ? std::string() : std::string{reads ? 'r' : 'w', translation};
}

class LocalFileTransport final : public FileTransport {
public:
    explicit LocalFileTransport(IString path)
        : path_(std::move(path)), system_path_(WithoutTrailingSeparator(path_).utf8Text()) {}

    Error read(void* buffer, std::size_t count, std::size_t& count_read) override;
    Error write(const void* data, std::size_t count, std::size_t& count_written) override;
    Error open(unsigned flags) override;
    Error close() override;
    Error createDirectory() override;
    Error createDirectories() override;
    Error list(std::vector<IString>& names, bool full_paths) override;
    Error moveTo(FileTransport& target) override;
    Error remove() override;

    bool isDirectory() const override;
    bool isLink() const override;
    bool isOpen() const override { return stream_ != nullptr; }
    bool contains(const FileTransport& other) const override;

    IString path() const override { return path_; }
    IString folder() const override { return path_.substring(0, FolderLength()); }
    IString fileName() const override {
        return FolderLength() > 0 ? path_.substring(FolderLength()) : IString();
    }
    char16_t separator() const override { return kSeparator; }
    IString transportName() const override { return u"LocalFileTransport"; }

    Error info(FileInfo& info) const override;
    Error ownerAndGroup(FileInfo& info) const override;

private:
    // Length of the path up to and including its last separator: 5 for "D:\a\b.txt", which gives
    // "D:\a\" and "b.txt". Without a separator npos + 1 wraps to 0, and folder() and fileName()
    // are then both empty.
    std::uint32_t FolderLength() const {
        return static_cast<std::uint32_t>(path_.view().find_last_of(kSeparators) + 1);
    }
    bool PrepareStream();

    // Must stay declared before system_path_, because members are initialized in this order and
    // the constructor derives the second from the first.
    IString path_;
    HookString system_path_;
    platform::File stream_;
    bool appending_ = false;
    // Set by the first status query that succeeds and kept for the life of the object. A failed
    // query isn't remembered, so a path that was missing is looked up again once createDirectory
    // has made it.
    mutable std::optional<bool> is_directory_;
};

// A stream that both reads and writes must be repositioned between the two.
bool LocalFileTransport::PrepareStream() {
    // Append mode is the one mode from OpenMode that allows both directions, so other streams skip
    // the seek.
    return stream_ && (!appending_ || platform::Seek(stream_.get(), 0, SEEK_CUR));
}

Error LocalFileTransport::read(void* buffer, std::size_t count, std::size_t& count_read) {
    count_read = 0;
    if (!PrepareStream()) return MakeError(kIoProblem);
    count_read = std::fread(buffer, 1, count, stream_.get());
    // A file of exactly `count` bytes gives kNone here; the next read then gets 0 bytes and
    // kEndOfFile. A short read without the end-of-file mark is a real failure.
    return MakeError(count_read == count ? kNone : std::feof(stream_.get()) ? kEndOfFile : kIoProblem);
}

Error LocalFileTransport::write(const void* data, std::size_t count, std::size_t& count_written) {
    count_written = 0;
    if (!PrepareStream()) return MakeError(kIoProblem);
    count_written = std::fwrite(data, 1, count, stream_.get());
    // Closing reports nothing, and a move must know that the copy is whole before it removes the source.
    return MakeError(count_written == count && std::fflush(stream_.get()) == 0 ? kNone : kIoProblem);
}

Error LocalFileTransport::open(unsigned flags) {
    // Closes the old stream before the new one opens. The assignment alone would do it in the
    // opposite order, with both open for a moment.
    stream_.reset();
    stream_ = platform::OpenFile(system_path_, OpenMode(flags));
    appending_ = (flags & kOpenAppend) != 0;
    if (stream_) return {};
    // errno still belongs to the failed opening, so no call that might change it may come in
    // between.
    return MakeError(errno == ENOENT ? kDoesNotExist : errno == EEXIST ? kFileExists : kIoProblem);
}

Error LocalFileTransport::close() {
    stream_.reset();
    return {};
}

Error LocalFileTransport::createDirectory() {
    if (platform::MakeFolder(system_path_)) return {};
    return MakeError(errno == EEXIST ? kFileExists : kIoProblem);
}

// Climbs by recursion until it meets an existing folder or runs out of separators, then creates
// folders on the way back. If nothing of "a/b/c" exists, "a" is made first, then "a/b", then
// "a/b/c".
Error LocalFileTransport::createDirectories() {
    if (isDirectory()) return {};
    const IString path = WithoutTrailingSeparator(path_);
    const std::size_t cut = path.view().find_last_of(kSeparators);
    // A cut at 0 means that only the root lies above, and there is nothing to create there.
    if (cut != kSeparators.npos && cut > 0) {
        LocalFileTransport parent(IString(path.view().substr(0, cut)));
        if (Error error = parent.createDirectories(); error.failed()) return error;
    }
    return createDirectory();
}

Error LocalFileTransport::list(std::vector<IString>& names, bool full_paths) {
    names.clear();
    const IString folder = EndsWithSeparator(path_) ? path_ : path_ + kSeparator;
    // The limit applies to the folder's path with its trailing separator counted in.
    if (folder.length() > kLongestListedPath) return MakeError(kPathTooLong);
    const auto entries = platform::ListFolder(system_path_);
    if (!entries) return MakeError(kIoProblem);

    // With full paths the dot names get the prefix too, so a caller that wants to skip them by
    // comparing with "." and ".." must ask for bare names, as TransferFolder does.
    const IString prefix = full_paths ? folder : IString();
    names = {prefix + u".", prefix + u".."};
    for (const platform::FolderEntry& entry : *entries) {
        names.push_back(prefix + IString(platform::ToUtf16(entry.name)));
    }
    return {};
}

Error LocalFileTransport::moveTo(FileTransport& target) {
    FileInfo from;
    FileInfo to;
    if (Error error = info(from); error.failed()) return error;
    if (!from.exists) return MakeError(kDoesNotExist);
    target.info(to);

    // A rename needs both sides closed, in this same storage, of the same kind if the target
    // exists, and the target neither the source itself nor inside it. The containment test comes
    // last because it may query the system many times. If a condition or the rename itself fails,
    // the base class takes over: it copies and removes, or returns the error for an open or
    // contained target.
    const bool may_rename = !isOpen() && !target.isOpen() && target.transportName() == transportName() &&
                            (!to.exists || from.is_directory == to.is_directory) && !contains(target);
    if (may_rename && platform::Rename(system_path_, target.path().utf8Text())) return {};
    return FileTransport::moveTo(target);
}

Error LocalFileTransport::remove() {
    // isDirectory follows links, so a link to a folder has to be singled out first. It is then
    // removed as a file, and the folder behind it isn't touched.
    if (isLink() || !isDirectory()) return MakeError(platform::RemoveFile(system_path_) ? kNone : kIoProblem);
    if (platform::RemoveEmptyFolder(system_path_)) return {};
    return MakeError(errno == ENOTEMPTY ? kDirectoryNotEmpty : kIoProblem);
}

bool LocalFileTransport::isDirectory() const {
    if (!is_directory_) {
        const auto status = platform::GetStatus(system_path_);
        if (status) is_directory_ = status->kind == platform::FileKind::kFolder;
    }
    return is_directory_.value_or(false);
}

bool LocalFileTransport::isLink() const {
    const auto status = platform::GetStatus(system_path_, platform::Links::kDoNotFollow);
    return status && status->kind == platform::FileKind::kLink;
}

// Asks the system rather than the texts, since one file has many spellings.
bool LocalFileTransport::contains(const FileTransport& other) const {
    if (other.transportName() != transportName()) return false;
    if (FileTransport::contains(other) || platform::IsSameFile(system_path_, other.path().utf8Text()))
        return true;

    // The target often doesn't exist yet. For a missing "a\new\" the trimmed path gives the folder
    // "a\", where the climb can start, while the untrimmed one would give "a\new\" itself.
    const LocalFileTransport inner(WithoutTrailingSeparator(other.path()));
    // The added "." also turns an empty folder, from a bare file name, into the current folder.
    HookString above = (inner.isDirectory() ? inner.path() : inner.folder() + u".").utf8Text();
    for (int depth = 0; depth < limits::kMaxNestingDepth; ++depth) {
        if (platform::IsSameFile(system_path_, above)) return true;
        // Appending "/.." leaves it to the system to find the parent, which also holds across
        // links. With "/d" as this folder and a missing "/d/x/n.txt" as the other, the climb tests
        // "/d/x/." and then "/d/x/./..", which is "/d", and finds it.
        const HookString below = std::exchange(above, above + "/..");
        // At the root ".." leads back to the same folder, which ends the climb; the depth limit
        // bounds it in other cases.
        if (!platform::IsFolder(above) || platform::IsSameFile(above, below)) break;
    }
    return false;
}

Error LocalFileTransport::info(FileInfo& info) const {
    const platform::FileDetails details = platform::GetDetails(system_path_);
    // Nothing is written to `info` on this path, so the caller's values stay as they were.
    if (details.system_error != 0) return MakeError(kSystemCall, GetWin32ErrorText(details.system_error));
    info.exists = details.exists;
    info.readable = details.readable;
    info.writable = details.writable;
    info.is_directory = details.is_folder;
    info.is_file = details.exists && !details.is_folder;
    info.size = details.size;
    info.creation_time = SaturatingCast<std::uint64_t>(details.created);
    info.last_write_time = SaturatingCast<std::uint64_t>(details.modified);
    return {};
}

Error LocalFileTransport::ownerAndGroup(FileInfo& info) const {
    const auto query = [&](platform::Account account, awString::CString& text) {
        const std::optional<std::string> name = platform::GetAccountName(system_path_, account);
        // An empty name leaves "Unknown" in place but still counts as a successful query.
        if (name && !name->empty()) text = name->c_str();
        return name.has_value();
    };
    info.owner = info.group = kUnknownAccount;
    // The group isn't queried once the owner has failed, and so stays "Unknown".
    if (query(platform::Account::kOwner, info.owner) && query(platform::Account::kGroup, info.group))
        return {};
    return MakeError(kOther, u"Failed to query Owner/Group of " + path_);
}

IString PathOfUrl(const IString& url) {
    IString path(url.view().substr(kFileScheme.size()));
    const bool rooted = path.view().starts_with(u'/');
    path.trimLeading(u'/');
    const bool has_drive = path.length() >= 2 && path[1] == u':';
    return rooted && !has_drive && platform::LeadingSeparatorIsRoot() ? u'/' + path : path;
}

}  // namespace

std::unique_ptr<FileTransport> LocalFileTransportFactory::create(const IString& path) {
    return std::make_unique<LocalFileTransport>(path.view().starts_with(kFileScheme) ? PathOfUrl(path)
                                                                                     : path);
}

}  // namespace zntkit::awOS
