/*
 * Moves bytes between callers and a C stream while keeping its own position, end and write buffer
 * for each file, and a last error for each thread. FlibRawRead and FlibRawWrite first call
 * PrepareFor, which drains the buffer and repositions the stream when the kind of access changes.
 * A seek that lands within buffered bytes only moves the write cursor, so a size written earlier
 * can be patched in memory. FlibClose ends the life that FlibOpen began, finishing the open chunks
 * of a written file before it drains and commits.
 */
#include "toolkit/pointcache/iff/flib_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/thread_value.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/pointcache/iff/flib_write.h"

namespace zntkit {
namespace {

// Repositioning discards the runtime's buffer, which costs more than reading this many bytes.
constexpr std::int64_t kShortSeek = 256;

// Holds a FlibCode.
Lasting<platform::ThreadValue> last_error;

FlibFile* FailOpen(FlibCode code) {
    FlibSetError(code);
    return nullptr;
}

bool IsPipeOrDevice(const char* name) {
    // The query may change errno, which must still describe the failed open when the caller
    // reports kSystem.
    const int reason = errno;
    const auto status = platform::GetStatus(name);
    errno = reason;
    return status && status->kind == platform::FileKind::kOther;
}

// Calls `transfer(bytes done)` until `count` bytes have moved, the data ends or the system fails.
template <class Transfer>
std::uint32_t TransferAll(std::FILE* stream, std::uint32_t count, Transfer transfer) {
    std::uint32_t done = 0;
    while (done < count) {
        done += static_cast<std::uint32_t>(transfer(done));
        if (done == count) break;
        // Both the error flag and errno are read before clearerr wipes the stream's state. An
        // interrupted transfer resumes after the bytes already moved; a short one without an error
        // means that the data has ended.
        const bool failed = std::ferror(stream) != 0;
        const bool interrupted = failed && errno == EINTR;
        std::clearerr(stream);
        if (interrupted) continue;
        if (failed) FlibSetError(FlibCode::kSystem);
        break;
    }
    return done;
}

bool WriteThrough(FlibFile* file, const void* data, std::uint32_t count) {
    std::FILE* stream = file->stream.get();
    const std::uint32_t written = TransferAll(stream, count, [&](std::uint32_t done) {
        return std::fwrite(static_cast<const std::byte*>(data) + done, 1, count - done, stream);
    });
    if (written != count) FlibSetError(FlibCode::kSystem);
    return written == count;
}

bool Reposition(FlibFile* file, std::int64_t target) {
    if (target >= 0 && platform::Seek(file->stream.get(), target)) return true;
    FlibSetError(FlibCode::kSystem);
    return false;
}

bool DrainWriteBuffer(FlibFile* file) {
    if (file->write_fill == 0) return true;
    // Draining leaves the stream at the end of the fill. With a fill of 100 and the cursor at 4,
    // that is 96 bytes past the position, so the stream must be moved back.
    const bool cursor_at_fill = file->write_cursor == file->write_fill;
    const bool written = WriteThrough(file, file->write_buffer.bytes.get(), file->write_fill);
    // The buffer counts as empty even after a failed write, so a later drain doesn't send the same
    // bytes twice.
    file->write_fill = file->write_cursor = 0;
    return written && (cursor_at_fill || Reposition(file, file->position));
}

bool PrepareFor(FlibFile* file, FlibFile::Access access) {
    if (file->last_access == access) return true;
    // Draining comes first because buffered bytes belong where the stream stands now. On failure
    // `last_access` keeps its old value, so the next call tries the switch again.
    if (!DrainWriteBuffer(file) || !Reposition(file, file->position)) return false;
    file->last_access = access;
    return true;
}

void Advance(FlibFile* file, std::uint32_t count) {
    file->position += count;
    file->end = std::max(file->end, file->position);
}

std::int64_t SeekTarget(const FlibFile* file, std::int64_t offset, FlibWhence whence) {
    switch (whence) {
        case FlibWhence::kCurrent: return file->position + offset;
        // The offset counts backwards here: with the end at 500, an offset of 20 leads to 480.
        case FlibWhence::kBackFromEnd: return file->end - offset;
        default: return offset;
    }
}

// Works from the innermost level outwards, finishing the chunk of each level before ending the
// group around it. After a failure the reason is in the last error.
bool FinishOpenChunks(FlibFile* file) {
    while (FlibFinishChunk(file) == FlibCode::kOk) {
        if (file->depth == 0) return true;
        if (FlibEndGroup(file) != FlibCode::kOk) break;
    }
    return false;
}

}  // namespace

bool FlibBuffer::Reserve(std::uint32_t size) {
    if (size <= capacity) return true;
    // The new block is allocated before the old one is freed. If that fails, the old storage is
    // gone as well and the capacity drops to 0.
    bytes.reset(NoteIfNull(new (std::nothrow) std::byte[size]));
    capacity = bytes ? size : 0;
    return bytes != nullptr;
}

FlibCode FlibLastError() {
    return static_cast<FlibCode>(last_error->Get());
}

// An error that can't be kept is reported as what it is, a want of memory.
FlibCode FlibSetError(FlibCode code) {
    if (!last_error->Set(static_cast<std::uintptr_t>(code))) NoteExhaustion();
    return code;
}

FlibFile* FlibOpen(const char* name, const char* mode) {
    if (!name || !mode || (mode[0] != 'r' && mode[0] != 'w')) return FailOpen(FlibCode::kBadOpenArguments);
    auto file = std::make_unique<FlibFile>();
    file->write_kind = mode[0] == 'w';
    // The buffer is reserved before the file is opened, because opening with "w" empties it; a
    // want of memory thus leaves an existing file as it was.
    if (file->write_kind && FlibSetWriteBuffer(file.get(), kFlibWriteBufferSize) != FlibCode::kOk)
        return nullptr;

    file->stream = platform::OpenFile(name, (std::string(mode) + 'b').c_str());
    if (!file->stream) return FailOpen(IsPipeOrDevice(name) ? FlibCode::kNotARegularFile : FlibCode::kSystem);
    const auto size = platform::GetSize(file->stream.get());
    if (!size) return FailOpen(FlibCode::kSystem);
    file->end = static_cast<std::int64_t>(*size);
    if (!file->write_kind && file->end == 0) {
        // No system call failed, so errno is set by hand to go with kSystem.
        errno = EPIPE;
        return FailOpen(FlibCode::kSystem);
    }
    return file.release();
}

int FlibClose(FlibFile* file) {
    if (!file) return 0;
    const std::unique_ptr<FlibFile> owner(file);
    // The steps below overwrite the last error. Restoring it after a clean close keeps an earlier
    // failure visible to the caller.
    const FlibCode earlier_error = FlibLastError();

    // The order matters: finishing chunks may still write, the flush hands those bytes to the
    // system, and only then can they be committed. Each step runs even if one before it failed, so
    // the stream is closed in any case.
    FlibCode error = !file->write_kind || FinishOpenChunks(file) ? FlibCode::kOk : FlibLastError();
    if (FlibFlush(file) != FlibCode::kOk) error = FlibCode::kSystem;
    if (file->write_kind && !platform::Commit(file->stream.get())) error = FlibCode::kSystem;
    if (!platform::CloseChecked(std::move(file->stream))) error = FlibCode::kSystem;

    FlibSetError(error == FlibCode::kOk ? earlier_error : error);
    return error == FlibCode::kOk ? 0 : -1;
}

FlibCode FlibSeek(FlibFile* file, std::int64_t offset, FlibWhence whence) {
    const std::int64_t distance = SeekTarget(file, offset, whence) - file->position;
    if (distance == 0) return FlibCode::kOk;
    // From position 1000, a seek to 1100 reads and discards 100 bytes, while one to 1300 exceeds
    // the 256 and repositions. A file opened for writing never takes the reading path, which would
    // force its buffer to be drained.
    if (distance < 0 || distance > kShortSeek || file->write_kind)
        return FlibSeekStream(file, offset, whence);

    std::byte discarded[kShortSeek];
    const auto count = static_cast<std::uint32_t>(distance);
    return FlibRawRead(file, discarded, count) == count ? FlibCode::kOk : FlibSetError(FlibCode::kSystem);
}

FlibCode FlibSeekStream(FlibFile* file, std::int64_t offset, FlibWhence whence) {
    const std::int64_t target = SeekTarget(file, offset, whence);
    // Translates the target into an index in the write buffer, which begins at position -
    // write_cursor. With position 1000 and both cursor and fill at 200 it begins at 800, so target
    // 804 gives cursor 4 without touching the stream, whereas 700 gives -100 and forces a drain.
    const std::int64_t cursor = target - file->position + file->write_cursor;
    if (cursor >= 0 && cursor <= file->write_fill) {
        file->write_cursor = static_cast<std::uint32_t>(cursor);
    } else if (!DrainWriteBuffer(file) || !Reposition(file, target)) {
        return FlibCode::kSystem;
    }
    file->position = target;
    return FlibCode::kOk;
}

std::uint32_t FlibRead(FlibFile* file, void* buffer, std::uint32_t count) {
    // The position may already lie past the chunk's data, hence the floor of 0. With 10 bytes in
    // the chunk and 6 consumed, a request for 8 is cut to 4 and reported as kPastChunkEnd.
    const std::int64_t left = std::max<std::int64_t>(file->Level().size - file->Consumed(), 0);
    const auto wanted = static_cast<std::uint32_t>(std::min<std::int64_t>(count, left));
    FlibSetError(wanted < count ? FlibCode::kPastChunkEnd : FlibCode::kOk);

    const std::uint32_t read = FlibRawRead(file, buffer, wanted);
    // The error was reset before reading, so kOk here means that the data ran out without a system
    // failure. A kPastChunkEnd set above is kept.
    if (read < wanted && FlibLastError() == FlibCode::kOk) {
        FlibSetError(read == 0 ? FlibCode::kNothingToRead : FlibCode::kShortRead);
    }
    return read;
}

std::uint32_t FlibRawRead(FlibFile* file, void* buffer, std::uint32_t count) {
    if (!PrepareFor(file, FlibFile::Access::kRead)) return 0;
    std::FILE* stream = file->stream.get();
    const std::uint32_t read = TransferAll(stream, count, [&](std::uint32_t done) {
        return std::fread(static_cast<std::byte*>(buffer) + done, 1, count - done, stream);
    });
    // Advance also raises the end to the position, so calling it for 0 bytes after a seek beyond
    // the end would make the file seem longer.
    if (read > 0) Advance(file, read);
    return read;
}

std::uint32_t FlibRawWrite(FlibFile* file, const void* data, std::uint32_t count) {
    return PrepareFor(file, FlibFile::Access::kWrite) ? FlibBufferedWrite(file, data, count) : 0;
}

std::uint32_t FlibBufferedWrite(FlibFile* file, const void* data, std::uint32_t count) {
    if (count == 0) return 0;
    // Room is measured from the cursor, not the fill, so that patches overwrite in place. With a
    // capacity of 100 and the cursor at 90, 9 bytes are copied, but 10 drain the buffer and go
    // straight to the stream. At capacity 0 every write takes that path.
    if (count >= file->write_buffer.capacity - file->write_cursor) {
        if (!DrainWriteBuffer(file) || !WriteThrough(file, data, count)) return 0;
    } else {
        std::memcpy(file->write_buffer.bytes.get() + file->write_cursor, data, count);
        file->write_cursor += count;
        // Patching below the fill must not cut off the bytes buffered after it.
        file->write_fill = std::max(file->write_fill, file->write_cursor);
    }
    Advance(file, count);
    return count;
}

std::uint32_t FlibUnread(FlibFile* file, std::uint32_t count) {
    // The count is widened before it is negated, since an unsigned 32-bit value would wrap around.
    return FlibSeekStream(file, -std::int64_t{count}, FlibWhence::kCurrent) == FlibCode::kOk ? count : 0;
}

FlibCode FlibFlush(FlibFile* file) {
    // PrepareFor drains the buffer before a read, so only a last write can leave bytes waiting; C
    // also doesn't define fflush on a stream that was last read.
    if (file->last_access != FlibFile::Access::kWrite) return FlibCode::kOk;
    const bool flushed = DrainWriteBuffer(file) && std::fflush(file->stream.get()) == 0;
    return flushed ? FlibCode::kOk : FlibSetError(FlibCode::kSystem);
}

FlibCode FlibSetWriteBuffer(FlibFile* file, std::uint32_t capacity) {
    // The stream lags behind the position by what is dropped, so the next access must reposition it.
    if (file->write_fill > 0) file->last_access = FlibFile::Access::kNone;
    file->write_fill = file->write_cursor = 0;
    // Letting go of the old storage first makes Reserve honour a smaller capacity too, and after a
    // failure leaves a capacity of 0, with which writes bypass the buffer.
    file->write_buffer = {};
    return file->write_buffer.Reserve(capacity) ? FlibCode::kOk : FlibSetError(FlibCode::kNoMemory);
}

}  // namespace zntkit
