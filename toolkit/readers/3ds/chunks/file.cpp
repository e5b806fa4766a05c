/*
 * Serves reads from one file at a position that it keeps itself, apart from the stream's. Open
 * records the size that Read checks against, and Read either copies from the buffer or has
 * ReadFromStream fill the caller's bytes. Close leaves position and buffer as they are, so that
 * reading can go on after another Open.
 */
#include "toolkit/readers/3ds/chunks/file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zntkit {

FtkFile::~FtkFile() {
    // The stream would otherwise outlive this body, and some platforms refuse to delete an open
    // file.
    stream_.reset();
    try {
        if (temporary_) platform::RemoveFile(name_);
    } catch (const std::bad_alloc&) {
        // Without the memory to convert its name, the file has to stay.
    }
}

bool FtkFile::Open() {
    stream_ = platform::OpenFile(name_, mode_ == Mode::kRead ? "rb" : "wb");
    if (!stream_) return false;
    std::setvbuf(stream_.get(), nullptr, _IONBF, 0);
    size_ = platform::GetSize(stream_.get()).value_or(0);
    return true;
}

bool FtkFile::Close() {
    return !stream_ || platform::CloseChecked(std::move(stream_));
}

bool FtkFile::MakeTemporary(std::string name) {
    if (!platform::Rename(name_, name)) return false;
    name_ = std::move(name);
    temporary_ = true;
    return true;
}

bool FtkFile::Read(std::span<std::byte> bytes) {
    if (bytes.empty()) return true;
    const std::uint64_t end = position_ + bytes.size();
    if (end > size_) return false;

    if (bytes.size() > buffer_.size()) {
        if (!ReadFromStream(bytes)) return false;
    } else {
        if (position_ < buffer_start_ || end > buffer_end_) {
            // With bytes 0 to 8192 of a 10000-byte file buffered, a read of 6 bytes at 8190
            // refills with the 1810 bytes from there.
            const std::size_t count = std::min<std::uint64_t>(buffer_.size(), size_ - position_);
            // Empties the window first, so that after a failed read no stale bytes count as
            // buffered.
            buffer_start_ = buffer_end_ = position_;
            if (!ReadFromStream({buffer_.data(), count})) return false;
            buffer_end_ += count;
        }
        std::memcpy(bytes.data(), buffer_.data() + (position_ - buffer_start_), bytes.size());
    }
    position_ = end;
    return true;
}

bool FtkFile::ReadFromStream(std::span<std::byte> bytes) {
    return stream_ && platform::Seek(stream_.get(), static_cast<std::int64_t>(position_)) &&
           std::fread(bytes.data(), 1, bytes.size(), stream_.get()) == bytes.size();
}

}  // namespace zntkit
