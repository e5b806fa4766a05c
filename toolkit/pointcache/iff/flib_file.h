// An open IFF file, as bytes. Its chunks and groups are read by flib_read.h and written by flib_write.h.
// A file is used by one thread at a time; different files share nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/pointcache/iff/flib_level.h"

namespace zntkit {

inline constexpr std::uint32_t kFlibWriteBufferSize = 0x500000;

enum class FlibWhence { kStart = 0, kCurrent = 1, kBackFromEnd = 2 };

// Storage that is kept for as long as it is large enough.
struct FlibBuffer {
    // The contents are not preserved. False when there is no memory.
    bool Reserve(std::uint32_t size);

    std::unique_ptr<std::byte[]> bytes;
    std::uint32_t capacity = 0;
};

struct FlibFile {
    // The runtime demands a repositioning between a read and a write.
    enum class Access { kNone, kRead, kWrite };

    FlibLevel& Level() { return levels[depth]; }
    FlibLevel* Parent() { return depth > 0 ? &levels[depth - 1] : nullptr; }
    // How much of the current chunk's data lies behind the position.
    std::int64_t Consumed() { return Level().HasChunk() ? position - Level().data_start : 0; }

    platform::File stream;
    bool write_kind = false;  // the mode began with "w"
    Access last_access = Access::kNone;
    std::int64_t position = 0;
    std::int64_t end = 0;

    std::array<FlibLevel, limits::kMaxIffGroupDepth + 1> levels;
    int depth = 0;

    FlibBuffer chunk_buffer;
    FlibBuffer write_buffer;
    std::uint32_t write_fill = 0;
    std::uint32_t write_cursor = 0;  // below the fill while a size is being patched
};

// The calling thread's last error.
FlibCode FlibLastError();
// Records `code` as the last error and returns it.
FlibCode FlibSetError(FlibCode code);

// `name` is UTF-8 and `mode` one of "r", "r+", "w" and "w+". Only regular files open, and an empty one can't
// be read. Null on failure; otherwise the caller owes a FlibClose.
FlibFile* FlibOpen(const char* name, const char* mode);
// Finishes the chunks and groups that are still being written and destroys the file. 0, or -1 on failure.
int FlibClose(FlibFile* file);

// FlibSeek reads its way over a short distance, and so fails at the end of the file; FlibSeekStream never
// reads.
FlibCode FlibSeek(FlibFile* file, std::int64_t offset, FlibWhence whence);
FlibCode FlibSeekStream(FlibFile* file, std::int64_t offset, FlibWhence whence);

// These return the number of bytes transferred. FlibRead stops at the end of the current chunk; the others
// ignore chunks.
std::uint32_t FlibRead(FlibFile* file, void* buffer, std::uint32_t count);
std::uint32_t FlibRawRead(FlibFile* file, void* buffer, std::uint32_t count);
std::uint32_t FlibRawWrite(FlibFile* file, const void* data, std::uint32_t count);
// For a file whose last access was a write; FlibRawWrite sees to that.
std::uint32_t FlibBufferedWrite(FlibFile* file, const void* data, std::uint32_t count);
// Has the next read yield the last `count` bytes again.
std::uint32_t FlibUnread(FlibFile* file, std::uint32_t count);

// Hands everything written so far to the system.
FlibCode FlibFlush(FlibFile* file);
// Drops whatever the old buffer holds. A capacity of 0 makes writes go straight through.
FlibCode FlibSetWriteBuffer(FlibFile* file, std::uint32_t capacity);

}  // namespace zntkit
