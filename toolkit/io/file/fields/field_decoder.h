#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/core/allowance.h"
#include "toolkit/core/memory.h"

namespace zntkit {

// Offsets into a decoder's bytes.
struct ByteRange {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;

    std::uint32_t Size() const { return end - begin; }
    bool IsEmpty() const { return begin == end; }
};

// One occurrence of a field. Its values stay where they lie in the file until they are read.
struct KFbxFieldValues {
    static constexpr int kNotCounted = -1;

    ByteRange name;
    ByteRange values;
    ByteRange block;  // begins at 0 when there is none
    int value_count = kNotCounted;

    bool HasBlock() const { return block.begin != 0; }
};

// An uninitialised block of memory, aligned for any number.
class ByteBuffer {
public:
    ByteBuffer() = default;
    // Throws std::bad_alloc, so that data that didn't fit is never taken for data that isn't there.
    explicit ByteBuffer(std::size_t size) : bytes_(Allocate(size)), size_(size) {}

    explicit operator bool() const { return bytes_ != nullptr; }
    std::span<char> Bytes() const { return {bytes_.get(), size_}; }
    void Shorten(std::size_t size) { size_ = size; }

private:
    // A byte more than the size.
    static char* Allocate(std::size_t size) {
        if (size == SIZE_MAX) throw std::bad_array_new_length();
        return HookAllocator<char>().allocate(size + 1);
    }

    HookPtr<char> bytes_;
    std::size_t size_ = 0;
};

// One encoding of the field tree, over a section that is held in memory as a whole.
//
// The reads take values off the front of `rest`, and answer 0 or nothing when it is empty. What they have to
// convert they leave in `converted`.
class FieldDecoder {
public:
    explicit FieldDecoder(ByteBuffer bytes) : buffer_(std::move(bytes)), bytes_(buffer_.Bytes().data()) {}
    virtual ~FieldDecoder() = default;

    ByteRange Whole() const { return {0, static_cast<std::uint32_t>(buffer_.Bytes().size())}; }
    std::string_view View(ByteRange range) const { return {bytes_ + range.begin, range.Size()}; }

    // Appends the fields of one level and answers where the level ended; nothing when it is damaged.
    virtual std::optional<std::uint32_t> Parse(ByteRange level,
                                               HookVector<KFbxFieldValues>& fields) const = 0;

    virtual int CountValues(ByteRange values) const = 0;
    virtual char PeekType(ByteRange rest) const = 0;

    virtual char ReadChar(ByteRange& rest) const = 0;
    virtual std::int64_t ReadInt64(ByteRange& rest) const = 0;
    virtual void ReadInts(ByteRange& rest, std::span<int> values) const = 0;
    virtual void ReadDoubles(ByteRange& rest, std::span<double> values) const = 0;
    virtual const char* ReadString(ByteRange& rest, std::pmr::memory_resource& texts) const = 0;
    virtual std::span<const char> ReadRaw(ByteRange& rest, ByteBuffer& converted) const = 0;
    // The elements, aligned. The next value must be an array that can be read as `type`.
    virtual std::span<const char> ReadArray(ByteRange& rest, const KFbxFieldValues& field, char type,
                                            ByteBuffer& converted) const = 0;

protected:
    // Numbers next to the denormal range read as zero.
    static double WithoutTiny(double value) {
        return value != 0.0 && value > -0x1p-1021 && value < 0x1p-1021 ? 0.0 : value;
    }

    const char* Bytes() const { return bytes_; }
    std::uint32_t OffsetOf(const char* place) const { return static_cast<std::uint32_t>(place - bytes_); }

private:
    ByteBuffer buffer_;
    const char* bytes_;
};

// The nearest single, or zero next to the denormal range.
inline float NarrowToFloat(double value) {
    const auto single = static_cast<float>(value);
    return single != 0.0f && single > -0x1p-125f && single < 0x1p-125f ? 0.0f : single;
}

}  // namespace zntkit
