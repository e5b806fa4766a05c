/*
 * Recognises binary and text files, reads their version, and loads sections into memory as field
 * trees. ReadFileHeader tries the binary signature first and then a version line; its result
 * decides which decoder LoadFields uses and how FindHeaderExtension searches. That search starts
 * at the stream's position, which ReadFileHeader leaves after a binary header but puts back to the
 * start for text. ReadFooter is the counterpart of FieldWriter::WriteFooter and answers where a
 * section starts.
 */
#include "toolkit/io/file/file_header.h"

#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/fields/ascii_decoder.h"
#include "toolkit/io/file/fields/binary_decoder.h"
#include "toolkit/io/file/fields/field_tree.h"
#include "toolkit/io/file/format.h"
#include "toolkit/io/file/streams/chained_file.h"

namespace zntkit {
namespace {

constexpr std::int64_t kFirstHeaderWindow = 16 * 1024;
constexpr std::int64_t kHeaderWindowGrowth = 8;

struct LegacyVersion {
    int major;
    int minor;
    int version;
};
// Versions without a revision whose numbers mostly differ from the usual formula: 2.7 would give
// 2700 there, but is 2001 here.
constexpr LegacyVersion kLegacyVersions[] = {{1, 5, 1000}, {2, 7, 2001}, {3, 0, 3000},
                                             {4, 0, 4000}, {4, 1, 4001}, {4, 5, 4050}};

// A stored number above INT_MAX is clamped instead of turning negative.
int LoadVersion(const char* bytes, std::endian order) {
    return SaturatingCast<int>(LoadNumber<std::uint32_t>(bytes, order));
}

std::optional<FileHeader> ReadBinaryHeader(KChainedFile& stream) {
    char bytes[fbx::kBinaryHeaderSize];
    constexpr std::size_t kLength = fbx::kBinarySignature.size();
    if (stream.Read(bytes, sizeof bytes) != sizeof bytes) return std::nullopt;
    if (!ascii::EqualsNoCase({bytes, kLength}, fbx::kBinarySignature) || bytes[kLength] != '\0')
        return std::nullopt;
    // The byte order has to be known before the version can be read. Any byte but zero means big
    // endian.
    const std::endian order = bytes[fbx::kByteOrderOffset] ? std::endian::big : std::endian::little;
    return FileHeader{true, order, LoadVersion(bytes + fbx::kVersionOffset, order)};
}

// "; FBX 6.1.0 project file", where the revision may be missing.
std::optional<int> ParseVersionLine(std::string_view line) {
    const auto take_part = [&] { return ascii::TakePrefix(line, '.') ? TakeInt(line) : std::nullopt; };
    if (!ascii::TakePrefix(line, ';')) return std::nullopt;
    const std::string_view product = ascii::TakeToken(line);
    const std::optional<int> major = TakeInt(line);
    const std::optional<int> minor = take_part();
    const bool has_revision = line.starts_with('.');
    // A missing revision counts as 0, but a dot without a number after it makes the line invalid.
    const std::optional<int> revision = has_revision ? take_part() : 0;
    if (!major || !minor || !revision) return std::nullopt;
    for (const std::string_view word : {"project", "file"}) {
        if (!ascii::EqualsNoCase(ascii::TakeToken(line), word)) return std::nullopt;
    }
    if (!has_revision && product == fbx::kLegacyProductWord) {
        for (const LegacyVersion& legacy : kLegacyVersions) {
            if (legacy.major == major && legacy.minor == minor) return legacy.version;
        }
    }
    // 6.1.0 gives (6 * 10 + 1) * 100 + 0 = 6100. The remainders keep a long part from spilling
    // into the next, so a minor of 12 counts as 2, and 64 bits hold a large major until it is
    // clamped.
    return SaturatingCast<int>((std::int64_t{*major} * 10 + *minor % 10) * 100 + *revision % 100);
}

// The result tests false for a reversed or oversized range and for a failed read. An empty range
// tests true, since ByteBuffer allocates one byte more than its size.
ByteBuffer LoadBytes(KChainedFile& stream, std::int64_t begin, std::int64_t end) {
    if (end < begin || end - begin > limits::kMaxFbxSectionBytes) return {};
    ByteBuffer bytes(static_cast<std::size_t>(end - begin));
    if (!stream.ReadAt(begin, bytes.Bytes())) return {};
    return bytes;
}

HeaderExtension FindBinaryExtension(KChainedFile& stream, const FileHeader& header,
                                    const std::shared_ptr<Allowance>& inflation) {
    const std::int64_t start = stream.Tell();
    char bytes[fbx::kRecordHeaderSize + fbx::kHeaderExtensionField.size()] = {};
    const bool complete = stream.ReadAt(start, bytes);
    // The position goes back so that, if this isn't the extension, the record can be read as an
    // ordinary field.
    stream.SetPosition(start);
    const RecordHeader record = RecordHeader::Load(bytes, header.order);
    const std::string_view name(bytes + fbx::kRecordHeaderSize, fbx::kHeaderExtensionField.size());
    // The block follows the header, the name and the values. If that point isn't before the
    // record's end, the record has no block and isn't taken for the extension.
    const std::int64_t block = start + std::int64_t{sizeof bytes} + record.values_size;
    if (!complete || record.name_size != name.size() || name != fbx::kHeaderExtensionField ||
        block >= record.end_offset)
        return {};

    // A record that reaches past the end of the file isn't loaded. The extension is then still
    // reported as found, but without fields, just as when its block is damaged.
    auto fields = record.end_offset <= stream.GetSize()
                      ? LoadFields(stream, header, block, record.end_offset, inflation)
                      : nullptr;
    if (fields && !fields->Top().Parse(fields->Decoder().Whole())) fields.reset();

    const bool null_follows = stream.ReadAt(record.end_offset, {bytes, fbx::kRecordHeaderSize}) &&
                              RecordHeader::Load(bytes, header.order).IsNull();
    // Without a null record, the bytes just examined may belong to the next field, so the position
    // returns to where they start.
    if (!null_follows) stream.SetPosition(record.end_offset);
    return {true, std::move(fields)};
}

// Nothing when the text, which is only the start of the file unless `whole`, is too short to tell.
std::optional<HeaderExtension> FindAsciiExtensionIn(ByteBuffer text, bool whole) {
    // A line that is cut short may leave a quote open.
    if (!whole)
        text.Shorten(std::string_view(text.Bytes().data(), text.Bytes().size()).find_last_of("\r\n") + 1);
    auto fields = std::make_unique<FieldTree>(std::make_unique<AsciiDecoder>(std::move(text)));
    const FieldDecoder& decoder = fields->Decoder();
    HookVector<KFbxFieldValues> top;
    // The result is ignored, since text that was cut off may well end inside a block; what was
    // appended before that is enough.
    decoder.Parse(decoder.Whole(), top);

    const auto first =
        std::find_if(top.begin(), top.end(), [](const auto& field) { return !field.name.IsEmpty(); });
    // Another name in first place settles the matter, even if the text is only a part.
    if (first != top.end() && decoder.View(first->name) != fbx::kHeaderExtensionField)
        return HeaderExtension{};
    // Only a second field shows that the first one was complete and not cut off by the window.
    // Text with no line break was shortened to nothing (npos + 1 is 0) and ends up here too.
    if (!whole && top.end() - first < 2) return std::nullopt;
    if (first == top.end() || !first->HasBlock()) return HeaderExtension{};
    // The extension's block becomes the top level of the tree, so its fields are found without
    // entering anything.
    fields->Top().Parse(first->block);
    return HeaderExtension{true, std::move(fields)};
}

HeaderExtension FindAsciiExtension(KChainedFile& stream) {
    const std::int64_t start = stream.Tell();
    const std::int64_t size = stream.GetSize();
    // The windows are 16 KiB, 128 KiB, 1 MiB and so on, so a large file is seldom read in full.
    // The loop ends at the latest when the window reaches the end of the file, because
    // FindAsciiExtensionIn then always has an answer.
    for (std::int64_t window = kFirstHeaderWindow;; window *= kHeaderWindowGrowth) {
        const std::int64_t end = std::min(size, start + window);
        ByteBuffer text = LoadBytes(stream, start, end);
        stream.SetPosition(start);
        if (!text) return {true, nullptr};
        if (auto extension = FindAsciiExtensionIn(std::move(text), end == size)) return std::move(*extension);
    }
}

}  // namespace

std::optional<FileHeader> ReadFileHeader(KChainedFile& stream) {
    const std::int64_t start = stream.Tell();
    if (const auto header = ReadBinaryHeader(stream)) return header;

    stream.SetPosition(start);
    char line[fbx::kFirstLineSize];
    const auto version = stream.ReadString(line, sizeof line) ? ParseVersionLine(line) : std::nullopt;
    // The version line is part of the text that is parsed later, so the position returns to it in
    // either case.
    stream.SetPosition(start);
    if (!version) return std::nullopt;
    return FileHeader{.version = *version};
}

std::unique_ptr<FieldTree> LoadFields(KChainedFile& stream, const FileHeader& header, std::int64_t begin,
                                      std::int64_t end, const std::shared_ptr<Allowance>& inflation) {
    ByteBuffer bytes = LoadBytes(stream, begin, end);
    if (!bytes) return nullptr;
    if (!header.binary) return std::make_unique<FieldTree>(std::make_unique<AsciiDecoder>(std::move(bytes)));
    // Records store their ends as offsets in the stream, while the loaded bytes start at `begin`,
    // so the decoder is given both.
    return std::make_unique<FieldTree>(
        std::make_unique<BinaryDecoder>(std::move(bytes), begin, header.order, inflation));
}

HeaderExtension FindHeaderExtension(KChainedFile& stream, const FileHeader& header,
                                    const std::shared_ptr<Allowance>& inflation) {
    return header.binary ? FindBinaryExtension(stream, header, inflation) : FindAsciiExtension(stream);
}

std::optional<SectionFooter> ReadFooter(KChainedFile& stream, std::endian order, std::int64_t end) {
    char bytes[fbx::kSectionBlockSize + fbx::kFooterMagic.size()];
    // Rounding down passes over a few stray bytes after the footer, as long as they are fewer than
    // kFooterAlignment.
    const std::int64_t block = end - end % std::int64_t{fbx::kFooterAlignment} - std::int64_t{sizeof bytes};
    if (block < 0 || !stream.ReadAt(block, bytes)) return std::nullopt;
    const auto distance = LoadNumber<std::uint32_t>(bytes, order);
    // A distance greater than `block` would put the section's start before the file's.
    if (!std::string_view(bytes, sizeof bytes).ends_with(fbx::kFooterMagic) || distance > block)
        return std::nullopt;
    return SectionFooter{distance == 0 ? 0 : block - distance, LoadVersion(bytes + sizeof distance, order)};
}

}  // namespace zntkit
