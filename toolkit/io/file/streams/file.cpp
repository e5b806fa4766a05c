/*
 * Wraps a C `FILE*` so that each operation can also be called while no file is open, when it does
 * nothing or reports failure. Reads and writes go through Turn, which remembers the last direction
 * and puts a seek between the two. Printed text is formatted in memory first and then written like
 * other bytes. The free functions at the end translate modes, format text and remove files.
 */
#include "toolkit/io/file/streams/file.h"

#include <algorithm>

#include "platform/file_system.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

// The order of the tests matters: "a+b" is append although it has a plus, and "r+b" and "w+b" both
// become kReadWrite.
KFileMode ModeOf(TextView text) {
    if (text.starts_with('a')) return KFileMode::kAppend;
    if (text.find('+') != TextView::npos) return KFileMode::kReadWrite;
    return text.starts_with('w') ? KFileMode::kWrite : KFileMode::kRead;
}

}  // namespace

KFile::~KFile() {
    KFile::Close();
}

bool KFile::Open(TextView name, const char* mode) {
    // Qualified, so that a derived class's Close doesn't run from here. Opening again thus closes
    // the earlier file first.
    KFile::Close();
    name_ = name;
    mode_ = ModeOf(mode);
    // Ownership passes to `file_`, which Close ends with `fclose`.
    file_ = platform::OpenFile(name_, TextView(mode)).release();
    return file_ != nullptr;
}

bool KFile::Open(TextView name, KFileMode mode, bool text) {
    return Open(name, FileModeText(mode, text));
}

void KFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    direction_ = Direction::kNone;
}

// The C library wants a seek between a read and a write.
bool KFile::Turn(Direction direction) {
    if (!file_) return false;
    // Moves by 0 bytes, so the position stays. The first transfer after opening needs no seek.
    if (direction_ != direction && direction_ != Direction::kNone) platform::Seek(file_, 0, SEEK_CUR);
    direction_ = direction;
    return true;
}

std::size_t KFile::Read(void* buffer, std::size_t count) {
    return buffer && Turn(Direction::kReading) ? std::fread(buffer, 1, count, file_) : 0;
}

std::size_t KFile::Write(const void* buffer, std::size_t count) {
    return buffer && Turn(Direction::kWriting) ? std::fwrite(buffer, 1, count, file_) : 0;
}

bool KFile::Flush() {
    // `fflush` is called only after a write, because C leaves its effect undefined when the last
    // operation was a read. An error still pending from earlier makes this false as well.
    return file_ && (direction_ != Direction::kWriting || std::fflush(file_) == 0) && !IsError();
}

char* KFile::ReadString(char* buffer, int size) {
    return buffer && Turn(Direction::kReading) ? KFbxReadLine(buffer, size, file_) : nullptr;
}

// `value` may be at most four bytes long, the size of the local buffer. A short read leaves it
// untouched and still answers true; false means that no file is open. With `swap`, bytes 01 02 03
// 04 arrive as 04 03 02 01.
bool KFile::ReadValueBytes(std::span<std::byte> value, bool swap) {
    if (!IsOpen()) return false;
    std::byte bytes[sizeof(std::uint32_t)];
    if (Read(bytes, value.size()) == value.size()) {
        std::copy_n(bytes, value.size(), value.begin());
        if (swap) std::reverse(value.begin(), value.end());
    }
    return true;
}

void KFile::Printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const KString text = FormatPrintf(format, arguments);
    va_end(arguments);
    Write(text.CStr(), text.View().size());
}

void KFile::Seek(KSeekOrigin origin, std::int64_t offset) {
    if (!file_) return;
    // The outcome isn't reported; whoever needs to know compares Tell afterwards, as
    // KChainedFile::ReadAt does.
    platform::Seek(file_, offset,
                   origin == KSeekOrigin::kEnd       ? SEEK_END
                   : origin == KSeekOrigin::kCurrent ? SEEK_CUR
                                                     : SEEK_SET);
}

std::int64_t KFile::Tell() const {
    return file_ ? platform::Tell(file_) : 0;
}

void KFile::SetPosition(std::int64_t position) {
    Seek(KSeekOrigin::kStart, position);
}

int KFile::Truncate(std::int64_t length) {
    return file_ && platform::Truncate(file_, length) ? 0 : -1;
}

bool KFile::IsEOF() const {
    return file_ && std::feof(file_);
}

bool KFile::IsError() const {
    return file_ && std::ferror(file_);
}

void KFile::ClearError() {
    if (file_) std::clearerr(file_);
}

// The text for kReadWrite empties an existing file. To change a file and keep its contents, pass
// "r+b" to Open as text.
const char* FileModeText(KFileMode mode, bool text) {
    switch (mode) {
        case KFileMode::kWrite: return text ? "wt" : "wb";
        case KFileMode::kReadWrite: return text ? "w+t" : "w+b";
        case KFileMode::kAppend: return text ? "at" : "ab";
        case KFileMode::kRead: break;
    }
    return text ? "rt" : "rb";
}

KString FormatPrintf(const char* format, std::va_list arguments) {
    // Measuring uses up an argument list, so it gets a copy and `arguments` stays fresh for the
    // second pass.
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // Covers a formatting error, which is negative, as well as empty text.
    if (length <= 0) return {};
    const auto size = static_cast<std::size_t>(length);
    // One byte more than the length, which doesn't count the terminating zero that `vsnprintf`
    // writes.
    const HookPtr<char> text(static_cast<char*>(KMallocHook(size + 1)));
    if (text) std::vsnprintf(text.get(), size + 1, format, arguments);
    return {text.get(), size};
}

int KFileRemove(TextView name) {
    return platform::RemoveFile(name) ? 0 : -1;
}

}  // namespace zntkit
