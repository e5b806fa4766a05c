/*
 * Writes chunks as header, data and padding. FlibBeginChunk puts down the header and makes the
 * chunk current, FlibWrite adds data within its size, and FlibFinishChunk pads it and, where the
 * size was unknown, goes back to patch the header. Groups are chunks of unknown size whose members
 * are written one level down, so they must be ended from the inside out.
 */
#include "toolkit/pointcache/iff/flib_write.h"

#include <cstring>

#include "toolkit/pointcache/iff/big_endian.h"
#include "toolkit/pointcache/iff/flib_read.h"

namespace zntkit {
namespace {

using enum FlibCode;

constexpr std::uint32_t kNonAsciiTypeBit = 0x80000000;

// For headers and padding, which don't count as data; WriteData goes through FlibWrite and its
// check against the chunk's size.
FlibCode WriteRaw(FlibFile* file, const void* data, std::uint32_t count) {
    return FlibRawWrite(file, data, count) == count ? kOk : FlibLastError();
}

FlibCode WriteData(FlibFile* file, const void* data, std::uint32_t count) {
    return FlibWrite(file, data, count) == count ? kOk : FlibLastError();
}

FlibCode WritePadding(FlibFile* file, std::int64_t count) {
    // Alignments go up to 8, so at most 7 zeros are ever needed.
    constexpr std::byte kZeros[8] = {};
    return WriteRaw(file, kZeros, static_cast<std::uint32_t>(count));
}

bool FitsInGroup(FlibFile* file, std::uint32_t size) {
    const FlibLevel* group = file->Parent();
    // A group from FlibBeginGroup still has kIffPendingSize here, which then serves as a very
    // large limit.
    return !group || file->position + kIffHeaderSize + size <= group->data_start + group->size;
}

FlibCode FinishSizedChunk(FlibFile* file) {
    const FlibLevel& level = file->Level();
    if (file->Consumed() != level.size) return FlibSetError(kBadSize);
    return WritePadding(file, level.Aligned(level.size) - level.size);
}

FlibCode FinishUnsizedChunk(FlibFile* file) {
    const FlibLevel& level = file->Level();
    const std::int64_t length = file->Consumed();
    if (length < 0 || length >= kIffUnknownSize) return FlibSetError(kBadSize);
    // Rounded to the alignment and then to 4, which SkipData allows for: 5 bytes at alignment 2
    // become 6, then 8.
    const std::int64_t padded = (level.Aligned(length) + 3) / 4 * 4;
    if (const FlibCode code = WritePadding(file, padded - length); code != kOk) return code;

    const std::uint32_t size = SwapBytes(static_cast<std::uint32_t>(length));
    // The size is the header's last four bytes, so writing it ends at data_start, and `padded`
    // leads from there to the chunk's end. With data at 20 and length 5, the size goes to 16, and
    // the position moves from 20 to 28.
    const bool patched =
        FlibSeekStream(file, level.data_start - std::int64_t{sizeof size}, FlibWhence::kStart) == kOk &&
        WriteRaw(file, &size, sizeof size) == kOk &&
        FlibSeekStream(file, padded, FlibWhence::kCurrent) == kOk;
    return patched ? kOk : FlibSetError(kSystem);
}

}  // namespace

FlibCode FlibBeginChunk(FlibFile* file, awIffId tag, std::uint32_t size) {
    if (const FlibCode code = FlibClassifyChunk(file, tag, size); code != kOk) return code;
    FlibLevel& level = file->Level();
    // This value reaches the file, so a chunk that is never finished can be told from a complete
    // one.
    if (!level.HasKnownSize()) level.size = kIffPendingSize;

    const std::uint32_t header[] = {SwapBytes(tag.value()), SwapBytes(level.size)};
    const bool fits = !level.HasKnownSize() || FitsInGroup(file, level.size);
    if (const FlibCode code = fits ? WriteRaw(file, header, sizeof header) : kPastChunkEnd; code != kOk) {
        level = {};
        return FlibSetError(code);
    }
    level.state = FlibLevel::State::kWriting;
    level.data_start = file->position;
    return kOk;
}

std::uint32_t FlibWrite(FlibFile* file, const void* data, std::uint32_t count) {
    // With size 10 and 6 bytes written, a count of 5 is refused whole, not cut to 4. Without a
    // current chunk the size is 0.
    if (count <= file->Level().size - file->Consumed()) return FlibRawWrite(file, data, count);
    FlibSetError(kPastChunkEnd);
    return 0;
}

FlibCode FlibFinishChunk(FlibFile* file) {
    FlibLevel& level = file->Level();
    // A chunk that was being read is skipped instead, and so is the case of no chunk.
    if (level.state != FlibLevel::State::kWriting) return FlibEndChunk(file);
    const FlibCode code = level.HasKnownSize() ? FinishSizedChunk(file) : FinishUnsizedChunk(file);
    level = {};
    return code;
}

FlibCode FlibPutChunk(FlibFile* file, awIffId tag, std::uint32_t size, const void* data) {
    if (size >= kIffUnknownSize) return FlibSetError(kBadSize);
    FlibCode code = FlibBeginChunk(file, tag, size);
    if (code == kOk) code = WriteData(file, data, size);
    return code == kOk ? FlibFinishChunk(file) : code;
}

FlibCode FlibBeginGroup(FlibFile* file, awIffId tag, awIffId type) {
    // Checked first, so that a bad type leaves nothing in the file.
    if (type.value() & kNonAsciiTypeBit) return FlibSetError(kBadGroupType);
    const std::uint32_t stored_type = SwapBytes(type.value());
    FlibCode code = FlibBeginChunk(file, tag, kIffUnknownSize);
    if (code == kOk) code = WriteData(file, &stored_type, kIffTypeSize);
    return code == kOk ? FlibPushLevel(file) : code;
}

FlibCode FlibEndGroup(FlibFile* file) {
    const FlibLevel* group = file->Parent();
    if (!group || group->state != FlibLevel::State::kWriting) return FlibLeaveGroup(file);
    // Makes the group current, so that FlibFinishChunk patches its size. A member still open is
    // forgotten here, with its own size unpatched.
    FlibPopLevel(file);
    return FlibFinishChunk(file);
}

FlibCode FlibWriteString(FlibFile* file, const char* text) {
    if (!file || !text) return kOk;
    const auto length = static_cast<std::uint32_t>(std::strlen(text));
    // "abc" takes 4 bytes in a chunk, which a size given in advance must include, and 3 outside.
    return file->Level().HasChunk() ? WriteData(file, text, length + 1) : WriteRaw(file, text, length);
}

}  // namespace zntkit
