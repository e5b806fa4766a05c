/*
 * Writes fields as indented text or as binary records. Begin opens a field, the value writers add
 * to it, and End closes it; a field with a block goes through BlockBegin and BlockEnd before its
 * End. A binary record starts with a header of zeros, which PatchRecord fills in once the record's
 * end is known: at the next Begin, the end of the enclosing block or the end of the section.
 * record_ is the record still waiting for that on the current level, and enclosing_ holds those
 * whose blocks are open.
 */
#include "toolkit/io/file/fields/field_writer.h"

#include <string>

#include "toolkit/core/ascii.h"
#include "toolkit/core/base64.h"
#include "toolkit/core/numbers.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/fbx.h"
#include "toolkit/io/file/fields/binary_decoder.h"
#include "toolkit/io/file/format.h"
#include "toolkit/io/file/streams/chained_file.h"

namespace zntkit {
namespace {

constexpr char kFieldNotOpened[] = "Write field error : Field not opened";

constexpr std::size_t kIndentWidth = 4;
constexpr std::size_t kLineWidth = 120;
constexpr std::size_t kFbx7LineWidth = 256;
// In base64, 762 bytes become 1016 characters, and the 2688 bytes below become 3584.
constexpr std::size_t kMaxAsciiRawSize = 762;
constexpr std::size_t kMaxFbx7AsciiRawSize = 2688;
constexpr std::size_t kMaxBinaryRawSize = INT32_MAX;
constexpr int kDoubleDigits = 15;

// Works in one pass over the source, so the characters of an entity aren't escaped again.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        const auto* escape = std::find_if(std::begin(fbx::kAsciiEscapes), std::end(fbx::kAsciiEscapes),
                                          [&](const fbx::Escape& e) { return e.character == character; });
        escaped += escape != std::end(fbx::kAsciiEscapes) ? escape->entity : std::string_view(&character, 1);
    }
    return escaped;
}

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

// Takes off a quote at either end and puts both back if there was one, or if the name holds a
// character that would break it up. Key stays as it is, while My Key and "My Key" both give "My
// Key".
std::string AsciiName(std::string_view name) {
    const bool opens = ascii::TakePrefix(name, '"');
    const bool closes = name.ends_with('"');
    if (closes) name.remove_suffix(1);
    return opens || closes || name.find_first_of("@:;, \t\n\r") != std::string_view::npos ? Quoted(name)
                                                                                          : std::string(name);
}

// Takes off only a matching pair of quotes, since a binary name is delimited by its length.
std::string_view BinaryName(std::string_view name) {
    return name.size() >= 2 && name.starts_with('"') && name.ends_with('"') ? name.substr(1, name.size() - 2)
                                                                            : name;
}

std::string_view CharsOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void FieldWriter::Fail(const char* reason) {
    error_.SetLastError(KFbx::kInvalidData, reason);
}

// A short write and a stream error both count as a full disk. This doesn't look at error_ first,
// so callers check IsBlocked before they start.
void FieldWriter::Put(std::string_view bytes) {
    if (stream_.Write(bytes.data(), bytes.size()) != bytes.size() || stream_.IsError())
        error_.SetLastErrorID(KFbx::kNoSpaceLeft);
}

template <class Number>
void FieldWriter::PutNumber(Number number) {
    const auto bytes = StoreNumber(number, style_.order);
    Put({bytes.data(), bytes.size()});
}

void FieldWriter::PutRepeated(char character, std::size_t count) {
    for (; count > 0; --count) {
        Put({&character, 1});
    }
}

void FieldWriter::PatchRecord() {
    if (!record_) return;
    // The end is an offset in the stream, stored in 32 bits, so a record that ends beyond 4 GiB is
    // an error. Afterwards the position returns to the end, where writing goes on.
    const std::int64_t end = stream_.Tell();
    if (end > UINT32_MAX) return error_.SetLastErrorID(KFbx::kNoSpaceLeft);
    stream_.SetPosition(record_->start);
    PutNumber(static_cast<std::uint32_t>(end));
    PutNumber(record_->value_count);
    PutNumber(record_->values_size);
    stream_.SetPosition(end);
    record_.reset();
}

void FieldWriter::Begin(std::string_view name) {
    if (IsBlocked()) return;
    if (field_open_) return Fail("Begin Field error last field not closed");
    if (style_.binary) {
        name = BinaryName(name);
        if (name.size() > UINT8_MAX) return error_.SetLastErrorID(KFbx::kInvalidData);
        // The previous record on this level ends where the new one starts, so it has to be patched
        // before anything is written.
        PatchRecord();
        record_ = Record{stream_.Tell()};
        // The name's length is the last byte of the header, hence one zero less. It is also why a
        // name can't exceed 255 bytes.
        PutRepeated('\0', fbx::kRecordHeaderSize - 1);
        PutNumber(static_cast<std::uint8_t>(name.size()));
        Put(name);
    } else {
        const std::size_t depth = enclosing_.size();
        PutRepeated(' ', depth * kIndentWidth);
        Put(AsciiName(name) + ": ");
        line_length_ = continuation_indent_ = depth * depth + kIndentWidth;
    }
    field_open_ = true;
    has_values_ = false;
}

void FieldWriter::End() {
    if (IsBlocked()) return;
    field_open_ = false;
    if (!style_.binary) Put("\n");
}

void FieldWriter::BlockBegin() {
    if (IsBlocked()) return;
    if (!field_open_) return Fail(kFieldNotOpened);
    field_open_ = false;
    // The record waits here until its block is closed, so that its end takes in the block. record_
    // is emptied, or the first field inside would patch it too early. Text pushes an empty entry,
    // which still counts towards the depth.
    enclosing_.push_back(record_);
    record_.reset();
    if (!style_.binary) Put(" {\n");
}

void FieldWriter::BlockEnd() {
    if (IsBlocked()) return;
    if (enclosing_.empty()) return error_.SetLastErrorID(KFbx::kInvalidData);
    if (style_.binary) {
        // The last field inside must be patched before the zeros, which end the level and aren't
        // part of that field. The block's own record then becomes the waiting one again.
        PatchRecord();
        PutRepeated('\0', fbx::kRecordHeaderSize);
    } else {
        PutRepeated(' ', (enclosing_.size() - 1) * kIndentWidth);
        Put("}");
    }
    record_ = enclosing_.back();
    enclosing_.pop_back();
    field_open_ = false;
}

void FieldWriter::CountValue() {
    if (!field_open_) Fail(kFieldNotOpened);
    has_values_ = true;
}

template <class Number>
void FieldWriter::PutBinaryValue(char type, Number number, std::string_view data) {
    if (IsBlocked()) return;
    CountValue();
    PutNumber(type);
    PutNumber(number);
    Put(data);
    if (!record_) return;
    ++record_->value_count;
    // Counts the type byte, the number and the data, but not the field's name or block: the string
    // abc adds 1 + 4 + 3 = 8.
    record_->values_size += static_cast<std::uint32_t>(1 + sizeof number + data.size());
}

void FieldWriter::PutAsciiValue(std::string_view separator, std::string_view text) {
    if (IsBlocked()) return;
    if (field_open_ && has_values_) Put(separator);
    CountValue();
    Put(text);
    line_length_ += text.size();
    // Breaks only after a whole value. At 118 characters in a line of 120, a text of 5 is still
    // written, and the next separator then starts the new line.
    if (line_length_ <= (style_.fbx7 ? kFbx7LineWidth : kLineWidth)) return;
    Put("\n");
    PutRepeated(' ', continuation_indent_);
    line_length_ = continuation_indent_;
}

void FieldWriter::WriteChar(char value) {
    style_.binary ? PutBinaryValue(fbx::kChar, value) : PutAsciiValue(",", Escaped({&value, 1}));
}

void FieldWriter::WriteInt(int value) {
    style_.binary ? PutBinaryValue(fbx::kInt, value) : PutAsciiValue(",", FormatInteger(value));
}

void FieldWriter::WriteInt64(std::int64_t value) {
    style_.binary ? PutBinaryValue(fbx::kInt64, value) : PutAsciiValue(",", FormatInteger(value));
}

void FieldWriter::WriteFloat(float value) {
    if (style_.binary) return PutBinaryValue(fbx::kFloat, value);
    std::string text = FormatFixed(value);
    // Relies on FormatFixed giving a decimal point: 1.500000 becomes 1.5 and 100.000000 becomes
    // 100, but a bare 100 would shrink to 1.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    PutAsciiValue(",", text);
}

void FieldWriter::WriteDouble(double value) {
    style_.binary ? PutBinaryValue(fbx::kDouble, value)
                  : PutAsciiValue(",", FormatGeneral(value, kDoubleDigits));
}

void FieldWriter::WriteString(TextView text) {
    if (IsBlocked()) return;
    // Null is an error, while an empty text is written as a value.
    if (text.IsNull()) return Fail("Write field error : NULL value");
    // Escapes first, so that the enclosing quotes stay quotes.
    if (!style_.binary) return PutAsciiValue(", ", Quoted(Escaped(text)));
    // The length is taken from `text` and the bytes from ToStoredText, so the two must agree in
    // size for a reader to find the next value.
    PutBinaryValue(fbx::kString, static_cast<std::uint32_t>(text.size()), ToStoredText(text));
}

void FieldWriter::WriteRaw(std::span<const std::uint8_t> bytes) {
    if (IsBlocked()) return;
    const std::size_t most = style_.binary ? kMaxBinaryRawSize
                             : style_.fbx7 ? kMaxFbx7AsciiRawSize
                                           : kMaxAsciiRawSize;
    // Larger data isn't split here; the caller has to pass it in pieces that fit.
    if (bytes.size() > most) return Fail("Raw data size too large for current file mode");
    if (style_.binary)
        return PutBinaryValue(fbx::kRaw, static_cast<std::uint32_t>(bytes.size()), CharsOf(bytes));
    KString text;
    KBase64Codec::EncodeToString(bytes.data(), static_cast<int>(bytes.size()), text);
    if (!text.IsValid()) throw std::bad_alloc();
    PutAsciiValue(",\n ", Quoted(text));
}

void FieldWriter::EndSection() {
    // BlockEnd returns without closing anything once there is an error, so without the second
    // condition this would never end.
    while (!enclosing_.empty() && !IsBlocked())
        BlockEnd();
    if (IsBlocked()) return;
    PatchRecord();
    PutRepeated('\0', fbx::kRecordHeaderSize);
}

void FieldWriter::WriteFooter(std::span<const std::uint8_t> code, std::int64_t start, int version) {
    if (IsBlocked()) return;
    Put(CharsOf(code));
    // Adds from 1 to kFooterAlignment zeros: a position that is already aligned gets a full run.
    PutRepeated('\0',
                fbx::kFooterAlignment - static_cast<std::size_t>(stream_.Tell()) % fbx::kFooterAlignment);
    // The distance is measured to this number's own position, before it is written. A section from
    // 1000 whose number lies at 5000 stores 4000, and ReadFooter gets 1000 back from 5000 - 4000.
    PutNumber(static_cast<std::uint32_t>(start == 0 ? 0 : stream_.Tell() - start));
    PutNumber(version);
    PutRepeated('\0', fbx::kSectionBlockSize - 2 * sizeof(std::uint32_t));
    Put(fbx::kFooterMagic);
    if (!stream_.Flush()) error_.SetLastErrorID(KFbx::kNoSpaceLeft);
}

}  // namespace zntkit
