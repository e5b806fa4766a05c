// What the toolkit knows about each tag.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>

#include "toolkit/readers/3ds/chunks/tags.h"

namespace zntkit {

struct FtkContext;

// The data of a chunk whose content, children included, takes `size` bytes. Either may answer no data.
struct FtkLayout {
    std::any (*make)(std::uint32_t size);
    // From the position of the current file.
    std::any (*read)(FtkContext& context, std::uint32_t size);
};

// What stands between a chunk's header and its first child, in this order.
struct FtkPrefix {
    bool has_children = false;
    std::size_t leading_bytes = 0;
    std::size_t text_length = 0;  // at most; 0 for no text
    std::size_t trailing_bytes = 0;
    std::size_t item_size = 0;  // of an array with a 16-bit count; 0 for no array
};

extern const FtkLayout kFtkRawLayout;

struct FtkChunkInfo {
    FtkTag tag;
    const char* name;
    const FtkLayout* layout = &kFtkRawLayout;
    FtkPrefix prefix{};
    int priority = 0;
    const char* spelling = nullptr;  // where the name is shown otherwise than it is written in code
};

// An unknown tag is a leaf of raw bytes.
const FtkChunkInfo& FtkGetChunkInfo(FtkTag tag);

const char* FtkChunkTagName(FtkTag tag);
// Among the children of a chunk, higher priorities come first.
inline int FtkChunkPriority(FtkTag tag) {
    return FtkGetChunkInfo(tag).priority;
}

}  // namespace zntkit
