#pragma once

#include "toolkit/io/file/streams/file.h"

namespace zntkit {

// A stream over a block of memory, which it never frees. It can't be opened by name, ends lines at LF only
// and ignores the `swap` of the typed reads.
class KMemoryFile : public KFile {
public:
    // A growable stream enlarges its block through KReallocHook and may start without one; the caller takes
    // the final block from GetMemoryFileInfo before closing.
    bool OpenMemory(void* buffer, std::size_t size, bool growable = false);

    using KFile::Open;
    bool Open(TextView, const char*) override { return false; }
    void Close() override;
    bool IsOpen() const override { return buffer_ || growable_; }
    KFileMode GetOpenMode() const override { return growable_ ? KFileMode::kReadWrite : KFileMode::kRead; }

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    bool Flush() override { return IsOpen(); }
    char* ReadString(char* buffer, int size) override;

    // From the end, a positive offset counts backwards. The position is clamped to the data.
    void Seek(KSeekOrigin origin, std::int64_t offset) override;
    std::int64_t Tell() const override { return static_cast<std::int64_t>(position_); }
    // Ignores a position outside the data.
    void SetPosition(std::int64_t position) override;

    bool IsEOF() const override { return position_ >= size_; }
    std::span<std::byte> GetMemoryFileInfo() const override { return {buffer_, size_}; }

private:
    bool ReadValueBytes(std::span<std::byte> value, bool swap) override;
    void Grow(std::size_t shortfall);

    std::byte* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    bool growable_ = false;
};

}  // namespace zntkit
