#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/core/error.h"

namespace zntkit {

class KChainedFile;

// Writes fields at a stream's position, and nothing while `error` holds one.
class FieldWriter {
public:
    struct Style {
        bool binary = false;
        std::endian order = std::endian::little;
        bool fbx7 = false;  // longer lines and raw values in ascii
    };

    FieldWriter(KChainedFile& stream, KError& error, const Style& style)
        : stream_(stream), error_(error), style_(style) {}

    void SetFbx7Enabled(bool enabled) { style_.fbx7 = enabled; }

    void Begin(std::string_view name);
    void End();
    void BlockBegin();
    void BlockEnd();

    void WriteChar(char value);
    void WriteInt(int value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(TextView text);
    void WriteRaw(std::span<const std::uint8_t> bytes);

    // For binary files. Neither allocates, since they run when a file is destroyed.
    void EndSection();
    // `start` is 0 for the main section.
    void WriteFooter(std::span<const std::uint8_t> code, std::int64_t start, int version);

private:
    // A binary record whose header is filled in once its end is known.
    struct Record {
        std::int64_t start = 0;
        std::uint32_t value_count = 0;
        std::uint32_t values_size = 0;
    };

    bool IsBlocked() const { return error_.HasError(); }
    void Fail(const char* reason);
    void Put(std::string_view bytes);
    template <class Number>
    void PutNumber(Number number);
    void PutRepeated(char character, std::size_t count);
    void PatchRecord();

    void CountValue();
    template <class Number>
    void PutBinaryValue(char type, Number number, std::string_view data = {});
    void PutAsciiValue(std::string_view separator, std::string_view text);

    KChainedFile& stream_;
    KError& error_;
    Style style_;

    bool field_open_ = false;
    bool has_values_ = false;
    std::optional<Record> record_;
    std::vector<std::optional<Record>> enclosing_;  // one for each open block
    std::size_t continuation_indent_ = 0;
    std::size_t line_length_ = 0;
};

}  // namespace zntkit
