#pragma once

#include <cstdint>

namespace zntkit {

// A file may hold any other value too.
enum class FtkTag : std::uint16_t {
#define FTK_CHUNK(tag, name, ...) name = tag,
#include "toolkit/readers/3ds/chunks/chunk_table.inc"
#undef FTK_CHUNK
};

// The tag and the length, which counts the header, the chunk's own data and its children.
inline constexpr std::uint32_t kFtkChunkHeaderSize = 6;

// The parent of a key-frame node at the top, and the identifier of a node that has none.
inline constexpr std::uint16_t kFtkNoNodeId = 0xFFFF;

}  // namespace zntkit
