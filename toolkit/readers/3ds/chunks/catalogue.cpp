/*
 * Builds a constant table, sorted by tag, from chunk_table.inc and looks tags up in it by binary
 * search. An entry's layout holds a pair of functions that make or read its data as a std::any,
 * and its prefix tells the header reader how to get to the first child. A tag that isn't in the
 * table gets a fallback entry, so a lookup always yields usable information.
 */
#include "toolkit/readers/3ds/chunks/catalogue.h"

#include <algorithm>
#include <iterator>

#include "toolkit/readers/3ds/chunks/data_reader.h"

namespace zntkit {
namespace {

template <class Data>
std::any Make(std::uint32_t) {
    return Data{};
}

template <class Data>
std::any Read(FtkContext& context, std::uint32_t size) {
    Data data{};
    FtkDataReader(context, size)(data);
    return data;
}

template <std::size_t Length>
std::any ReadText(FtkContext& context, std::uint32_t) {
    return FtkReadNewString(context, Length);
}

std::any ReadFreeText(FtkContext& context, std::uint32_t size) {
    return FtkReadString(context, size);
}

// Like the count of faces, that of their masks has 16 bits.
std::any ReadSmoothingMasks(FtkContext& context, std::uint32_t size) {
    FtkArray<std::uint32_t> masks;
    // The cast keeps the low 16 bits of the count: 40 bytes give 10 masks, while 65537 masks would
    // come out as 1.
    FtkDataReader(context, size).ReadItems(masks, static_cast<std::uint16_t>(size / sizeof(std::uint32_t)));
    return masks;
}

// No content gives an empty std::any rather than an empty array, as in ReadRaw, so such a chunk
// counts as having no data.
std::any MakeRaw(std::uint32_t size) {
    return size == 0 ? std::any() : std::any(FtkBytes(size));
}

std::any ReadRaw(FtkContext& context, std::uint32_t size) {
    if (size == 0) return {};
    FtkBytes bytes;
    FtkDataReader(context, size).ReadItems(bytes, size);
    return bytes;
}

// Both functions use the same type, so default and loaded data are interchangeable.
// FtkTakeChunkData must ask for exactly this type; with another its any_cast finds nothing and the
// caller's value stays as it was.
template <class Data>
constexpr FtkLayout kOf{Make<Data>, Read<Data>};
template <std::size_t Length>
constexpr FtkLayout kText{Make<std::string>, ReadText<Length>};
constexpr FtkLayout kFreeText{Make<std::string>, ReadFreeText};
constexpr FtkLayout kSmoothingMasks{Make<FtkArray<std::uint32_t>>, ReadSmoothingMasks};
constexpr FtkLayout kNoData{[](std::uint32_t) { return std::any(); },
                            [](FtkContext&, std::uint32_t) { return std::any(); }};

constexpr FtkPrefix kContainer{.has_children = true};

constexpr FtkPrefix Bytes(std::size_t count) {
    return {.has_children = true, .leading_bytes = count};
}

// The text length comes first among the parameters, though the leading bytes come first in the
// chunk.
constexpr FtkPrefix Text(std::size_t length, std::size_t leading = 0, std::size_t trailing = 0) {
    return {
        .has_children = true, .leading_bytes = leading, .text_length = length, .trailing_bytes = trailing};
}

constexpr FtkPrefix Items(std::size_t size) {
    return {.has_children = true, .item_size = size};
}

// Everything after an entry's symbol is pasted into its initialiser. Fields not given keep their
// defaults: raw bytes, no children, priority 0.
constexpr FtkChunkInfo kCatalogue[] = {
#define FTK_CHUNK(value, symbol, ...) {.tag = FtkTag::symbol, .name = #symbol, __VA_ARGS__},
#include "toolkit/readers/3ds/chunks/chunk_table.inc"
#undef FTK_CHUNK
};
// The binary search in FtkGetChunkInfo relies on this order.
static_assert(std::is_sorted(std::begin(kCatalogue), std::end(kCatalogue),
                             [](const FtkChunkInfo& a, const FtkChunkInfo& b) { return a.tag < b.tag; }));

// Its tag is NULL_CHUNK, not the one that was looked up.
constexpr FtkChunkInfo kUnknownChunk{.tag = FtkTag::NULL_CHUNK, .name = "UNKNOWN_CHUNK"};

}  // namespace

// Entries point here by default; constinit guarantees that it is ready before any dynamic
// initialisation runs.
constinit const FtkLayout kFtkRawLayout{MakeRaw, ReadRaw};

const FtkChunkInfo& FtkGetChunkInfo(FtkTag tag) {
    const auto* found = std::partition_point(std::begin(kCatalogue), std::end(kCatalogue),
                                             [tag](const FtkChunkInfo& info) { return info.tag < tag; });
    // The search stops at the first entry not below `tag`, which may be a different tag or the end
    // of the table.
    return found != std::end(kCatalogue) && found->tag == tag ? *found : kUnknownChunk;
}

const char* FtkChunkTagName(FtkTag tag) {
    const FtkChunkInfo& info = FtkGetChunkInfo(tag);
    return info.spelling ? info.spelling : info.name;
}

}  // namespace zntkit
