#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "toolkit/core/string.h"

namespace zntkit {

enum class KFileMode { kRead, kWrite, kReadWrite, kAppend };
enum class KSeekOrigin { kStart, kCurrent, kEnd };

// A buffered byte stream over a file with a UTF-8 name. A closed stream moves no bytes and answers 0.
class KFile {
public:
    KFile() = default;
    KFile(const KFile&) = delete;
    KFile& operator=(const KFile&) = delete;
    virtual ~KFile();

    // `mode` as for fopen. The name is kept even when the open fails.
    virtual bool Open(TextView name, const char* mode);
    // kReadWrite empties the file, as "w+" does.
    bool Open(TextView name, KFileMode mode, bool text = false);
    virtual void Close();
    virtual bool IsOpen() const { return file_ != nullptr; }
    const KString& GetFileName() const { return name_; }
    virtual KFileMode GetOpenMode() const { return mode_; }

    // Both answer the number of bytes moved.
    virtual std::size_t Read(void* buffer, std::size_t count);
    virtual std::size_t Write(const void* buffer, std::size_t count);
    // Hands buffered bytes to the system. False when this or an earlier write failed.
    virtual bool Flush();

    // One line, with its line end; null at the end of the file.
    virtual char* ReadString(char* buffer, int size);

    // `swap` reverses the bytes. A short read leaves `value` as it was.
    std::int32_t ReadInt32(std::int32_t& value, bool swap = false) { return ReadValue(value, swap); }
    std::uint32_t ReadUInt32(std::uint32_t& value, bool swap = false) { return ReadValue(value, swap); }
    std::int16_t ReadInt16(std::int16_t& value, bool swap = false) { return ReadValue(value, swap); }
    std::uint16_t ReadUInt16(std::uint16_t& value, bool swap = false) { return ReadValue(value, swap); }
    char ReadChar(char& value) { return ReadValue(value, false); }
    unsigned char ReadChar(unsigned char& value) { return ReadValue(value, false); }

    // The host's locale applies; print real numbers with the functions of numbers.h.
    void Printf(const char* format, ...);

    virtual void Seek(KSeekOrigin origin, std::int64_t offset);
    virtual std::int64_t Tell() const;
    virtual void SetPosition(std::int64_t position);
    // 0 on success, -1 on failure.
    int Truncate(std::int64_t length);

    virtual bool IsEOF() const;
    virtual bool IsError() const;
    virtual void ClearError();

    // The data of a memory stream; empty for a file.
    virtual std::span<std::byte> GetMemoryFileInfo() const { return {}; }

protected:
    // False when the typed read that asked is to answer 0 rather than its value.
    virtual bool ReadValueBytes(std::span<std::byte> value, bool swap);

private:
    enum class Direction { kNone, kReading, kWriting };

    template <class T>
    T ReadValue(T& value, bool swap) {
        return ReadValueBytes(std::as_writable_bytes(std::span(&value, 1)), swap) ? value : T{};
    }
    bool Turn(Direction direction);

    std::FILE* file_ = nullptr;
    Direction direction_ = Direction::kNone;
    KFileMode mode_ = KFileMode::kRead;
    KString name_;
};

// The mode as fopen takes it.
const char* FileModeText(KFileMode mode, bool text);

// What vprintf would print, of any length.
KString FormatPrintf(const char* format, std::va_list arguments);

// 0 on success, -1 on failure.
int KFileRemove(TextView name);

}  // namespace zntkit
