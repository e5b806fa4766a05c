/*
 * Takes files of nested chunks apart into a tree of pieces, changes single pieces and writes the
 * tree back as bytes. A ChunkFormat describes one layout, and the parser, printer and mutator are
 * templates over it, so that the plain function pointers in a Syntax can carry the layout. Lengths
 * and padding are used while parsing and then dropped, so a change to a piece needs no upkeep
 * elsewhere: printing computes them again from the content.
 */
#include <algorithm>
#include <cstdint>

#include "fuzz/mutation/syntax.h"
#include "toolkit/io/file/byte_order.h"

namespace zntkit::fuzz {
namespace {

// A chunk is a tag, a 32-bit length, its own data and its members.
struct ChunkFormat {
    std::size_t tag_size;
    std::endian order;
    // When set, the stored length covers the tag and the length field too: with a two-byte tag, 5
    // bytes of content are stored as 11.
    bool length_counts_header;
    // Content is padded to a multiple of this, and 1 means no padding. It must not be 0, since
    // Aligned divides by it.
    std::size_t alignment;

    std::size_t HeaderSize() const { return tag_size + sizeof(std::uint32_t); }
    std::size_t Aligned(std::size_t size) const { return (size + alignment - 1) / alignment * alignment; }

    // Of the content of the first chunk, if all of that is there.
    std::optional<std::size_t> ContentSize(std::string_view bytes) const {
        if (bytes.size() < HeaderSize()) return std::nullopt;
        // A stored length below the header size wraps around to a huge number, as 3 - 6 does, and
        // so fails the comparison that follows.
        const std::size_t size =
            LoadNumber<std::uint32_t>(&bytes[tag_size], order) - (length_counts_header ? HeaderSize() : 0);
        return size <= bytes.size() - HeaderSize() ? std::optional(size) : std::nullopt;
    }

    void SkipChunk(std::string_view& bytes, std::size_t content_size) const {
        // The last chunk may lack its padding, so the step is cut to what is left.
        bytes.remove_prefix(std::min(HeaderSize() + Aligned(content_size), bytes.size()));
    }

    // Zeros would pass for a list of empty chunks.
    bool IsChunkList(std::string_view bytes) const {
        while (const auto size = ContentSize(bytes)) {
            if (bytes[0] == 0 && bytes[1] == 0) return false;
            SkipChunk(bytes, *size);
        }
        return bytes.empty();
    }
};

constexpr ChunkFormat kStudio{2, std::endian::little, true, 1};
constexpr ChunkFormat kIff{4, std::endian::big, false, 4};

// The members begin at the first byte from which whole chunks reach exactly to the end.
Piece ParseContent(std::string_view bytes, const ChunkFormat& format, int depth) {
    std::size_t own_size = depth < kMaxPieceDepth ? 0 : bytes.size();
    // This ends at the latest when own_size reaches the end, since an empty rest counts as a list
    // of no chunks. At the depth limit it starts there, which leaves everything as data.
    while (!format.IsChunkList(bytes.substr(own_size)))
        ++own_size;

    Piece piece{.data = std::string(bytes.substr(0, own_size))};
    bytes.remove_prefix(own_size);
    while (const auto size = format.ContentSize(bytes)) {
        piece.members.push_back(ParseContent(bytes.substr(format.HeaderSize(), *size), format, depth + 1));
        piece.members.back().kind = bytes.substr(0, format.tag_size);
        format.SkipChunk(bytes, *size);
    }
    return piece;
}

template <const ChunkFormat& kFormat>
std::optional<Piece> Parse(std::string_view bytes) {
    return ParseContent(bytes, kFormat, 0);
}

template <const ChunkFormat& kFormat>
std::string Print(const Piece& piece) {
    std::string bytes = piece.data;
    for (const Piece& member : piece.members) {
        const std::string content = Print<kFormat>(member);
        // The chunk's own padding is left out, but that of its members is part of content. Under
        // kIff, 5 bytes get the length 5 and three zeros after them.
        const auto length = static_cast<std::uint32_t>(
            content.size() + (kFormat.length_counts_header ? kFormat.HeaderSize() : 0));
        bytes.append(member.kind)
            .append(StoreNumber(length, kFormat.order).data(), sizeof length)
            .append(content);
        bytes.append(kFormat.Aligned(content.size()) - content.size(), '\0');
    }
    return bytes;
}

template <const ChunkFormat& kFormat>
void Overwrite(std::string& data, std::string number, Dice& dice) {
    if (kFormat.order == std::endian::big) std::reverse(number.begin(), number.end());
    // Counted from the end, since texts of any length come first.
    const std::size_t step = std::max<std::size_t>(kFormat.alignment, 2);
    // With 12 bytes under kIff, a four-byte number lands at 8, 4 or 0, and a two-byte one at 10, 6
    // or 2. If data is shorter than the number, it starts at 0 and data grows.
    const std::size_t distance = number.size() + step * dice.Below(data.size() / step);
    data.replace(data.size() - std::min(distance, data.size()), number.size(), number);
}

template <const ChunkFormat& kFormat>
void Mutate(Piece& piece, const Piece& other, Dice& dice) {
    enum Change { kBorrowTag, kInventTag, kBorrowData, kShort, kLong, kReal, kChangeCount };
    switch (dice.Below(kChangeCount + 2)) {
        case kBorrowTag: piece.kind = other.kind; break;
        case kInventTag:
            piece.kind.clear();
            MutateBytes(piece.kind);
            // Print writes the tag as it stands, so another size would shift the length field
            // behind it.
            piece.kind.resize(kFormat.tag_size);
            break;
        case kBorrowData: piece.data = other.data; break;
        case kShort: Overwrite<kFormat>(piece.data, PickInteger(2, dice), dice); break;
        case kLong: Overwrite<kFormat>(piece.data, PickInteger(4, dice), dice); break;
        case kReal: Overwrite<kFormat>(piece.data, PickReal(4, dice), dice); break;
        default: MutateBytes(piece.data);
    }
}

}  // namespace

const Syntax kStudioSyntax{Parse<kStudio>, Print<kStudio>, Mutate<kStudio>};
const Syntax kIffSyntax{Parse<kIff>, Print<kIff>, Mutate<kIff>};

}  // namespace zntkit::fuzz
