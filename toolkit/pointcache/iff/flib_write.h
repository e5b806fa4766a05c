// Writing the chunks and groups of an IFF file. Every operation works at the file's current level; stop at
// the first error.
#pragma once

#include <cstdint>

#include "toolkit/pointcache/iff/flib_file.h"

namespace zntkit {

// With kIffUnknownSize, FlibFinishChunk fills in the size.
FlibCode FlibBeginChunk(FlibFile* file, awIffId tag, std::uint32_t size);
// Returns the number of bytes written: none when they don't all fit in the current chunk.
std::uint32_t FlibWrite(FlibFile* file, const void* data, std::uint32_t count);
// Pads the current chunk, which must have all the data that its size promised.
FlibCode FlibFinishChunk(FlibFile* file);

// A whole chunk at once.
FlibCode FlibPutChunk(FlibFile* file, awIffId tag, std::uint32_t size, const void* data);

FlibCode FlibBeginGroup(FlibFile* file, awIffId tag, awIffId type);
FlibCode FlibEndGroup(FlibFile* file);

// The terminating NUL is written only inside a chunk.
FlibCode FlibWriteString(FlibFile* file, const char* text);

}  // namespace zntkit
