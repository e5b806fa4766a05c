/*
 * Passes stream operations down a chain of links until the last one hands them to a disk file, a
 * memory file or a file of the caller's. Opening works from the far end back: the last link
 * chooses its file and sets its state, and each link before it copies that state. Derived links
 * override some operations and call these versions to reach the link behind them.
 */
#include "toolkit/io/file/streams/chained_file.h"

namespace zntkit {

// Closes the link's own disk file when another file takes over. After a failed open `file_` still
// points to a file, a closed one, so later calls need no null check.
bool KChainedFile::Use(KFile& file, State state) {
    if (&file != &disk_file_) disk_file_.Close();
    file_ = &file;
    state_ = state;
    return state != State::kClosed;
}

bool KChainedFile::Open(TextView name, const char* mode) {
    if (next_) {
        const bool opened = next_->Open(name, mode);
        // Copied because derived links test their own `state_`, as KCrcFile does before it appends
        // a CRC.
        state_ = next_->state_;
        return opened;
    }
    KString full_mode = mode;
    // Any mode with an 'r' counts as reading, even "r+b". A link that opens that way to write sets
    // its state afterwards, as KEncryptedFile::Open does.
    const bool reading = full_mode.FindChar('r') >= 0;
    // The links before this one read back what they wrote, to encipher or to sum it.
    if (!reading && full_mode.FindChar('+') < 0) full_mode += '+';
    if (!disk_file_.Open(name, full_mode.CStr())) return Use(disk_file_, State::kClosed);
    return Use(disk_file_, reading ? State::kReading : State::kWriting);
}

bool KChainedFile::OpenMemory(void* buffer, std::size_t size, bool growable) {
    if (next_) {
        const bool opened = next_->OpenMemory(buffer, size, growable);
        state_ = next_->state_;
        return opened;
    }
    memory_file_.Close();
    return Use(memory_file_,
               memory_file_.OpenMemory(buffer, size, growable) ? State::kReading : State::kClosed);
}

bool KChainedFile::Attach(KFile& file) {
    // Without a next link the state follows the mode the file was opened with: all modes but kRead
    // count as writing.
    if (!next_) return Use(file, file.GetOpenMode() == KFileMode::kRead ? State::kReading : State::kWriting);
    next_->Attach(file);
    state_ = next_->state_;
    return true;
}

void KChainedFile::Close() {
    next_ ? next_->Close() : file_->Close();
    state_ = State::kClosed;
}

std::size_t KChainedFile::Read(void* buffer, std::size_t count) {
    return next_ ? next_->Read(buffer, count) : file_->Read(buffer, count);
}

char* KChainedFile::ReadString(char* buffer, int size) {
    return next_ ? next_->ReadString(buffer, size) : file_->ReadString(buffer, size);
}

std::size_t KChainedFile::Write(const void* buffer, std::size_t count) {
    return next_ ? next_->Write(buffer, count) : file_->Write(buffer, count);
}

void KChainedFile::Printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // Formatted in full first, so that a derived link can decide in WritePrinted what reaches the
    // stream; KEncryptedFile adds the terminating zero there.
    const KString text = FormatPrintf(format, arguments);
    va_end(arguments);
    WritePrinted(text);
}

bool KChainedFile::Flush() {
    return next_ ? next_->Flush() : file_->Flush();
}

int KChainedFile::Truncate(std::int64_t length) {
    return next_ ? next_->Truncate(length) : file_->Truncate(length);
}

void KChainedFile::Seek(KSeekOrigin origin, std::int64_t offset) {
    next_ ? next_->Seek(origin, offset) : file_->Seek(origin, offset);
}

std::int64_t KChainedFile::Tell() const {
    return next_ ? next_->Tell() : file_->Tell();
}

void KChainedFile::SetPosition(std::int64_t position) {
    next_ ? next_->SetPosition(position) : file_->SetPosition(position);
}

std::int64_t KChainedFile::GetSize() {
    // These calls are virtual, so the size is the one that the derived link sees, including a
    // block that KEncryptedFile writes out when it seeks to the end.
    const std::int64_t position = Tell();
    Seek(KSeekOrigin::kEnd, 0);
    const std::int64_t size = Tell();
    SetPosition(position);
    return size;
}

bool KChainedFile::ReadAt(std::int64_t position, std::span<char> bytes) {
    SetPosition(position);
    // SetPosition reports no failure and may ignore a position, such as a negative one in
    // KEncryptedFile, so the position is compared before anything is read.
    return Tell() == position && Read(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace zntkit
