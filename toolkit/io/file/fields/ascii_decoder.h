#pragma once

#include "toolkit/io/file/fields/field_decoder.h"

namespace zntkit {

// Pairs the braces once, so that a level is parsed without looking into its blocks. No text is ever refused:
// stray delimiters are skipped, and a block that never closes ends with the file.
class AsciiDecoder final : public FieldDecoder {
public:
    explicit AsciiDecoder(ByteBuffer text);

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
    struct Name {
        const char* start;  // of its opening quote, if it has one
        std::string_view text;
    };

    void PairBraces();
    ByteRange BlockAt(const char* brace) const;
    const char* After(ByteRange block, const char* end) const;
    const char* SkipSemicolon(const char* semicolon, const char* end) const;
    static std::optional<Name> NameBefore(const char* colon, const char* floor,
                                          const std::optional<Name>& quoted);

    std::optional<std::string_view> NextToken(ByteRange& rest) const;
    template <class Number>
    Number ReadNumber(ByteRange& rest) const;
    void ReadElements(ByteRange& rest, char type, std::span<char> elements) const;

    // What lies between each pair of braces, in the order in which they open.
    HookVector<ByteRange> blocks_;
};

}  // namespace zntkit
