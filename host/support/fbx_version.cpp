#include "host/support/fbx_version.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace znthost {
namespace {

// What the library's format fixes of a file's start; the build takes each from there.
constexpr std::string_view kBinarySignature = ZNT_FBX_BINARY_SIGNATURE;
constexpr std::size_t kByteOrderOffset = ZNT_FBX_BYTE_ORDER_OFFSET;
constexpr std::size_t kVersionOffset = ZNT_FBX_VERSION_OFFSET;
constexpr std::size_t kBinaryHeaderSize = ZNT_FBX_BINARY_HEADER_SIZE;
constexpr std::size_t kRecordHeaderSize = ZNT_FBX_RECORD_HEADER_SIZE;
constexpr std::size_t kArrayHeaderSize = ZNT_FBX_ARRAY_HEADER_SIZE;
constexpr std::size_t kFirstLineSize = ZNT_FBX_FIRST_LINE_SIZE;
constexpr std::string_view kHeaderExtensionField = ZNT_FBX_HEADER_EXTENSION_FIELD;
constexpr std::string_view kVersionField = ZNT_FBX_VERSION_FIELD;
constexpr std::string_view kEncryptionField = ZNT_FBX_ENCRYPTION_TYPE_FIELD;

// The type codes of values, and the size of a number or of an array's element of each.
struct ValueType {
    char code;
    std::size_t element_size;
    bool is_array;
};
constexpr char kCharType = ZNT_FBX_CHAR_TYPE[0];
constexpr char kStringType = ZNT_FBX_STRING_TYPE[0];
constexpr char kRawType = ZNT_FBX_RAW_TYPE[0];
constexpr ValueType kSizedTypes[] = {
    {kCharType, 1, false},
    {ZNT_FBX_INT_TYPE[0], 4, false},
    {ZNT_FBX_INT64_TYPE[0], 8, false},
    {ZNT_FBX_FLOAT_TYPE[0], 4, false},
    {ZNT_FBX_DOUBLE_TYPE[0], 8, false},
    {ZNT_FBX_BOOL_ARRAY_TYPE[0], 1, true},
    {ZNT_FBX_BYTE_ARRAY_TYPE[0], 1, true},
    {ZNT_FBX_INT_ARRAY_TYPE[0], 4, true},
    {ZNT_FBX_INT64_ARRAY_TYPE[0], 8, true},
    {ZNT_FBX_FLOAT_ARRAY_TYPE[0], 4, true},
    {ZNT_FBX_DOUBLE_ARRAY_TYPE[0], 8, true},
};

constexpr int kNewestMajorVersionRead = 7;
constexpr int kMajorVersionUnit = 1000;
constexpr int kMinorVersionUnit = 100;
constexpr std::size_t kIntSize = 4;
// The encryption types that the library knows; it refuses a file of any other before it looks at the version.
constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kEnciphered = 1;

constexpr std::string_view kBlanks = " \t";
// What separates the words of an ascii file's first line.
constexpr std::string_view kSpaces = " \t\n\v\f\r";
constexpr std::string_view kLineEnds = "\r\n";
// What may not be part of a field's name in an ascii file, blanks aside.
constexpr std::string_view kNameStops = "\":;{},@";

// What the head shows: a version, none, or that only more of the file can tell.
struct Shown {
    std::optional<int> version;
    bool read_further = false;
};
constexpr Shown kNone{};
constexpr Shown kReadFurther{std::nullopt, true};

int ToVersion(std::int64_t number) {
    return static_cast<int>(
        std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLower(x) == ToLower(y); });
}

std::uint32_t LoadUint32(std::string_view bytes, std::size_t offset, bool big_endian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kIntSize; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[offset + (big_endian ? i : kIntSize - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// A record of the 32-bit layout: its end in the file, its values and its name.
struct Record {
    std::uint32_t end;
    std::uint32_t value_count;
    std::uint32_t values_size;
    std::string_view name;
    std::size_t values;  // where they begin
};

std::optional<Record> LoadRecord(std::string_view head, std::size_t offset, bool big_endian) {
    if (head.size() < offset || head.size() - offset < kRecordHeaderSize) return std::nullopt;
    const std::size_t name_size = static_cast<unsigned char>(head[offset + 3 * kIntSize]);
    const std::size_t name = offset + kRecordHeaderSize;
    if (head.size() - name < name_size) return std::nullopt;
    return Record{LoadUint32(head, offset, big_endian), LoadUint32(head, offset + kIntSize, big_endian),
                  LoadUint32(head, offset + 2 * kIntSize, big_endian), head.substr(name, name_size),
                  name + name_size};
}

// The size of the value that `values` begins with, its type code included; 0 where its type is unknown or it
// doesn't fit.
std::size_t ValueSize(std::string_view values, bool big_endian) {
    if (values.empty()) return 0;
    const auto with_data = [&](std::size_t header_size) -> std::uint64_t {
        if (values.size() <= header_size) return 0;
        return 1 + header_size + LoadUint32(values, 1 + header_size - kIntSize, big_endian);
    };
    const char code = values.front();
    const auto* const sized = std::find_if(std::begin(kSizedTypes), std::end(kSizedTypes),
                                           [&](const ValueType& type) { return type.code == code; });
    std::uint64_t size = 0;
    if (code == kStringType || code == kRawType) {
        size = with_data(kIntSize);
    } else if (sized != std::end(kSizedTypes)) {
        size = sized->is_array ? with_data(kArrayHeaderSize) : 1 + sized->element_size;
    }
    return size <= values.size() ? static_cast<std::size_t>(size) : 0;
}

struct Field {
    std::string_view name;
    std::string_view values;  // as many as the record counts
};

// The fields of the header extension's block, `begin` to `end` of the head, as the library reads them: it
// finds the file corrupt unless each record ends within the block and after its values, holds as many sound
// values as it counts, and one that ends at 0 closes the block.
std::optional<std::vector<Field>> LoadFields(std::string_view head, std::size_t begin, std::size_t end,
                                             bool big_endian) {
    std::vector<Field> fields;
    for (std::size_t offset = begin; end - offset >= kRecordHeaderSize;) {
        if (LoadUint32(head, offset, big_endian) == 0) return fields;
        const std::optional<Record> record = LoadRecord(head.substr(0, end), offset, big_endian);
        if (!record || record->end > end || record->end < record->values + record->values_size)
            return std::nullopt;
        std::string_view rest = head.substr(record->values, record->values_size);
        const char* const first = rest.data();
        for (std::uint32_t count = record->value_count; count > 0; --count) {
            const std::size_t size = ValueSize(rest, big_endian);
            if (size == 0) return std::nullopt;
            rest.remove_prefix(size);
        }
        fields.push_back({record->name, {first, static_cast<std::size_t>(rest.data() - first)}});
        offset = record->end;
    }
    return std::nullopt;
}

// The number that the library reads from the first of the fields of that name, in any letter case, whatever
// the value's type: the four bytes after its type code; 0 where there is no such field.
std::int32_t ReadInt(const std::vector<Field>& fields, std::string_view name, bool big_endian) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const Field& f) { return EqualsNoCase(f.name, name); });
    if (field == fields.end()) return 0;
    const std::string_view values = field->values;
    if (values.size() > kIntSize) return static_cast<std::int32_t>(LoadUint32(values, 1, big_endian));
    return !values.empty() && values.front() == kCharType ? static_cast<unsigned char>(values[1]) : 0;
}

Shown FindBinaryVersion(std::string_view head, bool whole) {
    if (head.size() < kBinaryHeaderSize) return whole ? kNone : kReadFurther;
    const bool big_endian = head[kByteOrderOffset] != 0;
    const int header_version = ToVersion(LoadUint32(head, kVersionOffset, big_endian));
    // The library looks for the extension's name in bytes of its length: a file too short for them has none.
    if (head.size() < kBinaryHeaderSize + kRecordHeaderSize + kHeaderExtensionField.size())
        return whole ? Shown{header_version} : kReadFurther;
    const std::optional<Record> extension = LoadRecord(head, kBinaryHeaderSize, big_endian);
    const std::size_t block = extension ? extension->values + extension->values_size : 0;
    if (!extension || extension->name != kHeaderExtensionField || block >= extension->end)
        return {header_version};
    // An extension that the head doesn't hold may go on in the file, or end past it, which is corrupt.
    if (extension->end > head.size()) return whole ? kNone : kReadFurther;
    const std::optional<std::vector<Field>> fields = LoadFields(head, block, extension->end, big_endian);
    if (!fields) return kNone;
    const std::int32_t encryption = ReadInt(*fields, kEncryptionField, big_endian);
    if (encryption != kPlain && encryption != kEnciphered) return kNone;
    return {ReadInt(*fields, kVersionField, big_endian)};
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t start = std::min(text.find_first_not_of(kBlanks), text.size());
    const std::size_t end = text.find_last_not_of(kBlanks);
    return end == std::string_view::npos ? std::string_view{} : text.substr(start, end + 1 - start);
}

std::string_view TakeWord(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kSpaces), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(kSpaces));
    text.remove_prefix(word.size());
    return word;
}

// After white space and a plus sign, as the library takes a number; one past the range gives its end.
template <class Int>
std::optional<Int> TakeNumber(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kSpaces), text.size()));
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    Int number = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc::result_out_of_range)
        number = text.front() == '-' ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return number;
}

// "; FBX 8.0.0 project file", where the revision may be missing, within the bytes that the library reads of
// the first line. The oldest files give another product's numbers there, which no version past the seventh
// shares.
std::optional<int> ParseVersionLine(std::string_view line) {
    line = line.substr(0, std::min(line.find_first_of(std::string_view{"\0\r\n", 3}), line.size()));
    if (!line.starts_with(';')) return std::nullopt;
    line.remove_prefix(1);
    TakeWord(line);
    const auto take_part = [&]() -> std::optional<int> {
        if (!line.starts_with('.')) return std::nullopt;
        line.remove_prefix(1);
        return TakeNumber<int>(line);
    };
    const std::optional<int> major = TakeNumber<int>(line);
    const std::optional<int> minor = take_part();
    const std::optional<int> revision = line.starts_with('.') ? take_part() : 0;
    if (!major || !minor || !revision) return std::nullopt;
    for (const std::string_view word : {"project", "file"}) {
        if (!EqualsNoCase(TakeWord(line), word)) return std::nullopt;
    }
    return ToVersion((std::int64_t{*major} * 10 + *minor % 10) * kMinorVersionUnit +
                     *revision % kMinorVersionUnit);
}

// By how many levels the line goes deeper, braces within quotes aside.
int BraceBalance(std::string_view line) {
    int balance = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (!quoted) balance += c == '{' ? 1 : c == '}' ? -1 : 0;
    }
    return balance;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || kNameStops.find(c) != std::string_view::npos;
    });
}

// The name of the field that the line begins, or an empty one where it holds none, as files are written: a
// name of plain characters, then its colon. None where the library may read the line otherwise: a quote on it
// goes on past it, or it has another colon outside quotes, or something else before the colon.
std::optional<std::string_view> FieldName(std::string_view line) {
    std::size_t colon = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (quoted || line[i] != ':') continue;
        if (colon != std::string_view::npos) return std::nullopt;
        colon = i;
    }
    if (quoted) return std::nullopt;
    if (colon == std::string_view::npos) return std::string_view{};
    const std::string_view name = line.substr(0, colon);
    return IsPlainName(name) ? std::optional{name} : std::nullopt;
}

// Line by line, as files are written: the header's version where the first field isn't the extension, else
// the extension's. The library reads whatever the text holds, so anything else gives none rather than a
// guess: a field that doesn't begin its line, a quote that goes on past it, a block other than one that the
// extension's line opens and a line of one brace closes, and an extension that is followed by anything but
// another field or the end of the file.
Shown FindAsciiVersion(std::string_view head, bool whole) {
    const std::optional<int> header_version = ParseVersionLine(head.substr(0, kFirstLineSize - 1));
    if (!header_version) return kNone;
    enum class Place { kBefore, kInside, kAfter } place = Place::kBefore;
    int depth = 0;
    std::optional<int> version;
    for (std::string_view rest = head.substr(std::min(head.find_first_of(kLineEnds), head.size()));
         !rest.empty();) {
        const std::size_t line_end = rest.find_first_of(kLineEnds);
        // A line cut short by the end of the head may go on in the file.
        if (line_end == std::string_view::npos && !whole) return kReadFurther;
        const std::string_view line = TrimBlanks(rest.substr(0, line_end));
        rest.remove_prefix(std::min(line_end, rest.size()));
        rest.remove_prefix(std::min(rest.find_first_not_of(kLineEnds), rest.size()));
        if (line.empty() || line.starts_with(';')) continue;
        const std::optional<std::string_view> name = FieldName(line);
        if (!name) return kNone;
        if (place == Place::kAfter) return name->empty() ? kNone : Shown{version};
        if (place == Place::kBefore) {
            // Values without a name belong to no field, unless they open a block that may hold fields.
            if (name->empty()) {
                if (BraceBalance(line) != 0) return kNone;
                continue;
            }
            if (*name != kHeaderExtensionField) return {header_version};
            if (TrimBlanks(line.substr(name->size() + 1)) != "{") return kNone;
            place = Place::kInside;
            depth = 1;
            continue;
        }
        if (depth == 1 && EqualsNoCase(*name, kVersionField) && !version) {
            std::string_view value = line.substr(name->size() + 1);
            const std::optional<std::int64_t> number = TakeNumber<std::int64_t>(value);
            if (!number) return kNone;
            version = ToVersion(*number);
        }
        depth += BraceBalance(line);
        if (depth > 0) continue;
        if (line != "}") return kNone;
        place = Place::kAfter;
    }
    // An extension that the file ends in runs to its end.
    if (!whole) return kReadFurther;
    return {place == Place::kBefore ? header_version : version};
}

}  // namespace

FbxVersionSearch FindUnreadFbxVersion(std::string_view head, bool whole) {
    const Shown shown =
        HasFbxBinarySignature(head) ? FindBinaryVersion(head, whole) : FindAsciiVersion(head, whole);
    const bool unread = shown.version && *shown.version / kMajorVersionUnit > kNewestMajorVersionRead;
    return {unread ? shown.version : std::nullopt, shown.read_further};
}

bool HasFbxAsciiHeader(std::string_view head) {
    return ParseVersionLine(head.substr(0, kFirstLineSize - 1)).has_value();
}

bool HasFbxBinarySignature(std::string_view head) {
    return head.size() > kBinarySignature.size() &&
           EqualsNoCase(head.substr(0, kBinarySignature.size()), kBinarySignature) &&
           head[kBinarySignature.size()] == '\0';
}

std::string FormatFbxVersion(int version) {
    return std::to_string(version / kMajorVersionUnit) + '.' +
           std::to_string(version % kMajorVersionUnit / kMinorVersionUnit) + '.' +
           std::to_string(version % kMinorVersionUnit);
}

}  // namespace znthost
