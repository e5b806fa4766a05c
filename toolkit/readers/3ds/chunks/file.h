#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace zntkit {

// A slot in the file table.
using FtkFileIndex = std::uint8_t;
inline constexpr FtkFileIndex kFtkNoFile = 255;

// An open file. It buffers by itself, so that the many short hops from header to header cost no system call.
class FtkFile {
public:
    enum class Mode { kRead = 1, kWrite = 2 };

    FtkFile(std::string name, Mode mode, FtkFileIndex index)
        : name_(std::move(name)), mode_(mode), index_(index) {}
    FtkFile(const FtkFile&) = delete;
    FtkFile& operator=(const FtkFile&) = delete;
    ~FtkFile();

    bool Open();
    // Closes the stream only; the position is kept for the next Open.
    bool Close();
    // Renames the closed file, which will then be deleted along with this object.
    bool MakeTemporary(std::string name);

    const std::string& GetName() const { return name_; }
    Mode GetMode() const { return mode_; }
    FtkFileIndex GetIndex() const { return index_; }
    std::uint64_t GetSize() const { return size_; }

    std::uint64_t Tell() const { return position_; }
    void Seek(std::uint64_t position) { position_ = position; }
    // All or, with the position unchanged, nothing usable.
    bool Read(std::span<std::byte> bytes);

private:
    bool ReadFromStream(std::span<std::byte> bytes);

    platform::File stream_;
    std::string name_;
    Mode mode_;
    FtkFileIndex index_;
    bool temporary_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t buffer_start_ = 0;
    std::uint64_t buffer_end_ = 0;
    std::array<std::byte, 8192> buffer_;
};

}  // namespace zntkit
