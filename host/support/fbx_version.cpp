#include "host/support/fbx_version.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace znthost {
namespace {

// What the library's format fixes of a file's start; the build takes each from there.
constexpr std::string_view kBinarySignature = ZNT_FBX_BINARY_SIGNATURE;
constexpr std::size_t kByteOrderOffset = ZNT_FBX_BYTE_ORDER_OFFSET;
constexpr std::size_t kVersionOffset = ZNT_FBX_VERSION_OFFSET;
constexpr std::size_t kBinaryHeaderSize = ZNT_FBX_BINARY_HEADER_SIZE;
constexpr std::size_t kRecordHeaderSize = ZNT_FBX_RECORD_HEADER_SIZE;
constexpr std::string_view kHeaderExtensionField = ZNT_FBX_HEADER_EXTENSION_FIELD;
constexpr std::string_view kVersionField = ZNT_FBX_VERSION_FIELD;
constexpr char kIntType = ZNT_FBX_INT_TYPE[0];

constexpr int kNewestMajorVersionRead = 7;
constexpr int kMajorVersionUnit = 1000;
constexpr int kMinorVersionUnit = 100;
constexpr std::size_t kIntSize = 4;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnds = "\r\n";

int ToVersion(std::int64_t number) {
    return static_cast<int>(
        std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

std::optional<int> FindBinaryVersion(std::string_view head, bool whole) {
    if (head.size() < kBinaryHeaderSize) return std::nullopt;
    const bool big_endian = head[kByteOrderOffset] != 0;
    const int header_version = ToVersion(LoadUint32(head, kVersionOffset, big_endian));
    // The library looks for the extension's name in bytes of its length: a file too short for them has none.
    if (head.size() < kBinaryHeaderSize + kRecordHeaderSize + kHeaderExtensionField.size())
        return whole ? std::optional{header_version} : std::nullopt;
    const std::optional<Record> extension = LoadRecord(head, kBinaryHeaderSize, big_endian);
    if (!extension || extension->name != kHeaderExtensionField ||
        extension->values + extension->values_size >= extension->end)
        return header_version;

    for (std::size_t offset = extension->values + extension->values_size; offset < extension->end;) {
        const std::optional<Record> field = LoadRecord(head, offset, big_endian);
        if (!field || field->end <= offset) return std::nullopt;
        if (field->name == kVersionField) {
            const bool is_int = field->value_count != 0 && field->values < head.size() &&
                                head[field->values] == kIntType && head.size() - field->values > kIntSize;
            if (!is_int) return std::nullopt;
            return static_cast<std::int32_t>(LoadUint32(head, field->values + 1, big_endian));
        }
        offset = field->end;
    }
    return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t start = std::min(text.find_first_not_of(kBlanks), text.size());
    const std::size_t end = text.find_last_not_of(kBlanks);
    return end == std::string_view::npos ? std::string_view{} : text.substr(start, end + 1 - start);
}

std::string_view TakeWord(std::string_view& text) {
    text = TrimBlanks(text);
    const std::string_view word = text.substr(0, text.find_first_of(kBlanks));
    text.remove_prefix(word.size());
    return word;
}

std::optional<std::int64_t> TakeNumber(std::string_view& text) {
    text = TrimBlanks(text);
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return number;
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// "; FBX 8.0.0 project file", where the revision may be missing. The oldest files give another product's
// numbers there, which no version past the seventh shares.
std::optional<int> ParseVersionLine(std::string_view line) {
    if (!line.starts_with(';')) return std::nullopt;
    line.remove_prefix(1);
    TakeWord(line);
    const auto take_part = [&]() -> std::optional<std::int64_t> {
        if (!line.starts_with('.')) return std::nullopt;
        line.remove_prefix(1);
        return TakeNumber(line);
    };
    const std::optional<std::int64_t> major = TakeNumber(line);
    const std::optional<std::int64_t> minor = take_part();
    const std::optional<std::int64_t> revision = line.starts_with('.') ? take_part() : 0;
    if (!major || !minor || !revision) return std::nullopt;
    for (const std::string_view word : {"project", "file"}) {
        if (!EqualsNoCase(TakeWord(line), word)) return std::nullopt;
    }
    return ToVersion((*major * 10 + *minor % 10) * kMinorVersionUnit + *revision % kMinorVersionUnit);
}

// Whether the line begins the field of that name: the name, then its colon.
bool BeginsField(std::string_view line, std::string_view name) {
    return line.starts_with(name) && TrimBlanks(line.substr(name.size())).starts_with(':');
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

// Line by line, as files are written: the extension's block must open on its first line or later ones.
std::optional<int> FindAsciiVersion(std::string_view head, bool whole) {
    const std::size_t first_line_end = std::min(head.find_first_of(kLineEnds), head.size());
    const std::optional<int> header_version = ParseVersionLine(head.substr(0, first_line_end));
    if (!header_version) return std::nullopt;
    int depth = 0;
    bool in_extension = false;
    bool opened = false;
    for (std::string_view rest = head.substr(first_line_end); !rest.empty();) {
        const std::size_t line_end = rest.find_first_of(kLineEnds);
        // A line cut short by the end of the head may go on in the file.
        if (line_end == std::string_view::npos && !whole) return std::nullopt;
        const std::string_view line = TrimBlanks(rest.substr(0, line_end));
        rest.remove_prefix(std::min(line_end, rest.size()));
        rest.remove_prefix(std::min(rest.find_first_not_of(kLineEnds), rest.size()));
        if (line.empty() || line.starts_with(';')) continue;
        if (!in_extension && !BeginsField(line, kHeaderExtensionField)) return header_version;
        // An extension without the field gives the version 0, which the library reads.
        if (opened && depth == 0) return std::nullopt;
        if (depth == 1 && BeginsField(line, kVersionField)) {
            std::string_view value = line.substr(line.find(':') + 1);
            const std::optional<std::int64_t> version = TakeNumber(value);
            return version ? std::optional{ToVersion(*version)} : std::nullopt;
        }
        in_extension = true;
        depth += BraceBalance(line);
        opened = opened || depth > 0;
    }
    return whole && !in_extension ? header_version : std::nullopt;
}

}  // namespace

std::optional<int> FindUnreadFbxVersion(std::string_view head, bool whole) {
    const std::optional<int> version =
        head.starts_with(kBinarySignature) ? FindBinaryVersion(head, whole) : FindAsciiVersion(head, whole);
    if (!version || *version / kMajorVersionUnit <= kNewestMajorVersionRead) return std::nullopt;
    return version;
}

std::string FormatFbxVersion(int version) {
    return std::to_string(version / kMajorVersionUnit) + '.' +
           std::to_string(version % kMajorVersionUnit / kMinorVersionUnit) + '.' +
           std::to_string(version % kMinorVersionUnit);
}

}  // namespace znthost
