// Reading the chunks and groups of an IFF file. Every operation works at the file's current level, and any of
// its outputs may be null.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/pointcache/iff/flib_file.h"

namespace zntkit {

// Makes the next chunk current, or repeats the current one: kOk for a plain chunk, kGroup, kEnd or an error.
// A known size has been checked against the enclosing group and against the file.
FlibCode FlibGetChunk(FlibFile* file, awIffId* tag, std::uint32_t* size);

// Skips the rest of the current chunk. A group isn't skipped: its members come next, at this level.
FlibCode FlibEndChunk(FlibFile* file);

// Reads and ends the next chunk, which must be a plain one inside a group. The data stays valid until the
// next call. Null on failure, and also for an empty chunk when no chunk with data has been read yet.
const std::byte* FlibReadChunk(FlibFile* file, awIffId* tag, std::uint32_t* size);

// kOk when a group was entered; kPlainChunk leaves that chunk current.
FlibCode FlibEnterGroup(FlibFile* file, awIffId* tag, awIffId* type);

// Skips the rest of the innermost group and returns to its level, on failure too.
FlibCode FlibLeaveGroup(FlibFile* file);

// Reads up to and including a NUL, LF or CR, at most `capacity` - 1 bytes, and terminates the text.
// Null when nothing was read.
char* FlibReadLine(FlibFile* file, char* buffer, std::uint32_t capacity);

}  // namespace zntkit
