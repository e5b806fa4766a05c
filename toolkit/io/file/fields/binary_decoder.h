#pragma once

#include <bit>
#include <memory>
#include <string>

#include "toolkit/io/file/fields/field_decoder.h"

namespace zntkit {

struct RecordHeader {
    // From fbx::kRecordHeaderSize bytes.
    static RecordHeader Load(const char* bytes, std::endian order);

    bool IsNull() const { return end_offset == 0; }

    std::uint32_t end_offset;  // in the file
    std::uint32_t value_count;
    std::uint32_t values_size;
    std::uint8_t name_size;
};

// A text as a binary file holds it.
std::string ToStoredText(std::string_view text);

// Parse checks every value of a level against its record, which is what lets the reads trust their lengths.
class BinaryDecoder final : public FieldDecoder {
public:
    // `file_offset` is where the bytes lie in the file. Compressed arrays inflate only within `inflation`.
    BinaryDecoder(ByteBuffer bytes, std::int64_t file_offset, std::endian order,
                  std::shared_ptr<Allowance> inflation)
        : FieldDecoder(std::move(bytes)),
          file_offset_(file_offset),
          order_(order),
          inflation_(std::move(inflation)) {}

    std::optional<std::uint32_t> Parse(ByteRange level, HookVector<KFbxFieldValues>& fields) const override;
    int CountValues(ByteRange values) const override;
    char PeekType(ByteRange rest) const override;

    char ReadChar(ByteRange& rest) const override;
    std::int64_t ReadInt64(ByteRange& rest) const override;
    void ReadInts(ByteRange& rest, std::span<int> values) const override;
    void ReadDoubles(ByteRange& rest, std::span<double> values) const override;
    const char* ReadString(ByteRange& rest, std::pmr::memory_resource& texts) const override;
    std::span<const char> ReadRaw(ByteRange& rest, ByteBuffer& converted) const override;
    std::span<const char> ReadArray(ByteRange& rest, const KFbxFieldValues& field, char type,
                                    ByteBuffer& converted) const override;

private:
    template <class Number>
    Number Load(std::uint32_t offset) const;
    template <class Integer>
    Integer ReadInteger(ByteRange& rest) const;

    std::uint32_t ValueSize(ByteRange rest) const;
    std::optional<ByteRange> IndexBinary(ByteRange values, std::uint32_t count) const;
    ByteRange TakeValue(ByteRange& rest) const;
    template <char kType>
    bool StartsWith(ByteRange rest) const;
    template <class Number>
    Number TakeNumber(ByteRange& rest) const;
    std::string_view BytesOf(ByteRange value) const;

    std::int64_t file_offset_;
    std::endian order_;
    std::shared_ptr<Allowance> inflation_;
};

}  // namespace zntkit
