/*
 * Walks an IFF file chunk by chunk. FlibGetChunk reads a header into the current level unless a
 * chunk is already current there, and the other operations build on it: FlibEnterGroup goes one
 * level down, FlibEndChunk and FlibLeaveGroup move past what is left and clear the level so that
 * the next header can be read. Chunks of known size are skipped by seeking; those of unknown size
 * have to be scanned for a marker or walked member by member.
 */
#include "toolkit/pointcache/iff/flib_read.h"

#include <algorithm>

#include "toolkit/pointcache/iff/big_endian.h"

namespace zntkit {
namespace {

using enum FlibCode;

constexpr std::uint32_t kLookAheadSize = 4096;

template <class T>
void Give(T* out, T value) {
    if (out) *out = value;
}

// Reads without moving.
std::uint32_t Peek(FlibFile* file, void* buffer, std::uint32_t count) {
    return FlibUnread(file, FlibRawRead(file, buffer, count));
}

bool HasUntrustedSize(awIffId tag) {
    return tag == kIffFRAM || tag == kIffGRUP || tag == kIffSHAP;
}

// Such a chunk runs up to the next of its kind.
std::uint32_t LookAheadSize(FlibFile* file) {
    // The position is at the chunk's data, so the offset of the next such tag is this chunk's
    // size: a tag found at 12 gives 12. With no tag in sight, the size is what could be looked at,
    // at most 4096. Steps of 2 suffice because chunks are padded to even lengths.
    char ahead[kLookAheadSize];
    const std::uint32_t count = Peek(file, ahead, kLookAheadSize);
    for (std::uint32_t at = 0; at + sizeof(awIffId) <= count; at += 2) {
        if (HasUntrustedSize({ahead[at], ahead[at + 1], ahead[at + 2], ahead[at + 3]})) return at;
    }
    return count;
}

// The position is just after the header that gave `size`.
FlibCode CheckSize(FlibFile* file, std::uint32_t size) {
    if (size > kIffLastUnknownSize) return FlibSetError(file->Parent() ? kBadSize : kNotAllowedAtTopLevel);
    // The nearer of the two ends counts: at position 20, with members up to 50 but a file of 40
    // bytes, a size of 24 exceeds the 20 bytes left. Unknown sizes pass, as there is nothing to
    // compare.
    const std::int64_t left = std::min(FlibMembersEnd(file), file->end) - file->position;
    return size >= kIffUnknownSize || size <= left ? kOk : FlibSetError(kBadSize);
}

FlibCode ReadGroupType(FlibFile* file) {
    std::uint32_t type = 0;
    // The type is the first part of the group's data, so it is read as chunk data and counts
    // towards the size.
    if (FlibRead(file, &type, kIffTypeSize) != kIffTypeSize) return FlibLastError();
    file->Level().type = awIffId(SwapBytes(type));
    return kOk;
}

FlibCode SettleGroupEnd(FlibFile* file) {
    FlibLevel& group = *file->Parent();
    // The position is just after the GEND header, so the length covers the type, the members and
    // that header. With data at 20 and the position at 60, a pending group gets size 40. A group
    // whose size was already known must end exactly here.
    const std::int64_t length = file->position - group.data_start;
    if (group.size == kIffPendingSize && length < kIffUnknownSize)
        group.size = static_cast<std::uint32_t>(length);
    return !group.HasKnownSize() || group.size == length ? kOk : FlibSetError(kMisplacedGroupEnd);
}

FlibCode ReadHeader(FlibFile* file) {
    const std::int64_t room = FlibMembersEnd(file) - file->position;
    // Standing exactly on the end is the regular way out of a group; beyond it, some member ran
    // past its group, and 1 to 7 bytes can't hold a header.
    if (room == 0) return kEnd;
    if (room < 0) return FlibSetError(kBadSize);
    if (room < kIffHeaderSize) return FlibSetError(kNoRoomForHeader);

    std::uint32_t header[2];
    if (FlibRawRead(file, header, kIffHeaderSize) != kIffHeaderSize) return kEnd;
    const awIffId tag(SwapBytes(header[0]));
    const std::uint32_t size = SwapBytes(header[1]);
    if (const FlibCode code = CheckSize(file, size); code != kOk) return code;
    if (const FlibCode code = FlibClassifyChunk(file, tag, size); code != kOk) return code;

    FlibLevel& level = file->Level();
    // Set only now, so that a header refused above doesn't become the current chunk. ReadGroupType
    // reads through the level and needs both fields.
    level.state = FlibLevel::State::kReading;
    level.data_start = file->position;
    if (level.IsGroup()) return ReadGroupType(file);
    if (tag == kIffGEND) return SettleGroupEnd(file);
    if (level.kind == FlibChunkKind::kReserved) return FlibSetError(kExternalChunk);
    if (!file->write_kind && HasUntrustedSize(tag)) level.size = LookAheadSize(file);
    return kOk;
}

// Moves past the first `length` bytes of the current chunk's data and the padding that they call for.
FlibCode SkipData(FlibFile* file, std::int64_t length) {
    const FlibLevel& level = file->Level();
    // Five bytes at alignment 2 give 6, which is no multiple of 4, so the two bytes there are
    // looked at: zeros are skipped as well, up to 8, and anything else is the next tag.
    const std::int64_t padded = level.Aligned(length);
    if (const FlibCode code = FlibSeek(file, level.data_start + padded, FlibWhence::kStart); code != kOk) {
        return code;
    }
    // A chunk begun without a size was padded to four bytes even where two are the rule. No tag starts with
    // two zeros, so they tell the cases apart.
    std::uint16_t next = 0;
    if (padded % 4 != 0 && FlibMembersEnd(file) - file->position >= 2 && Peek(file, &next, 2) == 2 &&
        next == 0) {
        return FlibSeek(file, 2, FlibWhence::kCurrent);
    }
    return kOk;
}

FlibCode SkipToEndMarker(FlibFile* file) {
    // The marker is the pair EOVC and kIffUnknownSize. Keeping the previous word finds it at any
    // multiple of four bytes from the start, not just of eight.
    std::uint32_t previous = 0;
    for (std::uint32_t word = 0; FlibRawRead(file, &word, sizeof word) == sizeof word; previous = word) {
        if (awIffId(SwapBytes(previous)) == kIffEOVC && SwapBytes(word) == kIffUnknownSize) return kOk;
    }
    return FlibSetError(kMissingEndMarker);
}

FlibCode SkipPlainChunk(FlibFile* file) {
    const FlibLevel& level = file->Level();
    if (level.HasKnownSize()) return SkipData(file, level.size);
    if (level.size != kIffStreamedSize) return FlibSetError(kCannotSkipUnknownSize);
    // The marker lies on an aligned offset, so the position is first brought from wherever reading
    // stopped to the next one.
    return SkipData(file, file->Consumed()) == kOk ? SkipToEndMarker(file) : FlibSetError(kMissingEndMarker);
}

// The only way to the end of a group of unknown size.
FlibCode SkipMembers(FlibFile* file) {
    FlibCode code = kOk;
    while (code == kOk) {
        // FlibLeaveGroup comes back here for a nested group of unknown size. FlibPushLevel's depth
        // limit bounds that recursion.
        code = FlibEnterGroup(file, nullptr, nullptr);
        if (code == kOk) {
            code = FlibLeaveGroup(file);
        } else if (code == kPlainChunk) {
            code = FlibEndChunk(file);
        }
    }
    return code == kEnd ? kOk : code;
}

void SkipOptionalEndMarker(FlibFile* file) {
    std::uint32_t marker[2] = {};
    const std::uint32_t count = FlibRawRead(file, marker, sizeof marker);
    // Anything but a marker is the start of the next chunk and is put back.
    if (count != sizeof marker || awIffId(SwapBytes(marker[0])) != kIffEOVC) FlibUnread(file, count);
}

// The group is the current chunk, and `length` the length of its data.
FlibCode SkipGroupData(FlibFile* file, std::int64_t length) {
    const FlibLevel& group = file->Level();
    // Nothing follows the last group of a file, so it may go without padding.
    const bool is_last = group.data_start + group.Aligned(length) > file->end;
    return is_last ? FlibSeekStream(file, 0, FlibWhence::kBackFromEnd) : SkipData(file, length);
}

}  // namespace

FlibCode FlibGetChunk(FlibFile* file, awIffId* tag, std::uint32_t* size) {
    const FlibLevel& level = file->Level();
    if (!level.HasChunk()) {
        if (const FlibCode code = ReadHeader(file); code != kOk) return code;
    }
    // GEND stays current, so asking again at this level keeps giving kEnd instead of reading
    // beyond the group.
    if (level.tag == kIffGEND) return kEnd;
    Give(tag, level.tag);
    Give(size, level.size);
    return level.IsGroup() ? kGroup : kOk;
}

FlibCode FlibEndChunk(FlibFile* file) {
    FlibLevel& level = file->Level();
    // For a group the position is already behind its type, so clearing the level is enough to make
    // the first member's header come next.
    const FlibCode code =
        level.HasChunk() && level.kind == FlibChunkKind::kPlain ? SkipPlainChunk(file) : kOk;
    level = {};
    return code;
}

const std::byte* FlibReadChunk(FlibFile* file, awIffId* tag, std::uint32_t* size) {
    if (!file->Parent()) {
        FlibSetError(kWholeChunkAtTopLevel);
        return nullptr;
    }
    // A group isn't read here but stays current, so the caller can still enter it.
    if (FlibGetChunk(file, tag, size) != kOk) return nullptr;

    const FlibLevel& level = file->Level();
    // The buffer belongs to the file and is used again by each call, which is why earlier data
    // doesn't outlast the next one.
    FlibBuffer& buffer = file->chunk_buffer;
    if (!level.HasKnownSize() || !buffer.Reserve(level.size)) {
        FlibSetError(level.HasKnownSize() ? kNoMemory : kBadSize);
        return nullptr;
    }
    const bool whole = FlibRead(file, buffer.bytes.get(), level.size) == level.size;
    FlibEndChunk(file);
    return whole ? buffer.bytes.get() : nullptr;
}

FlibCode FlibEnterGroup(FlibFile* file, awIffId* tag, awIffId* type) {
    const FlibCode code = FlibGetChunk(file, nullptr, nullptr);
    if (code == kOk) return kPlainChunk;
    // ReadGroupType passes on the error of its failed read. At the top level, a group header with
    // nothing behind it counts as the end of the file, so the level and the error are cleared.
    if (code == kNothingToRead && !file->Parent()) {
        file->Level() = {};
        FlibSetError(kOk);
        return kEnd;
    }
    if (code != kGroup) return code;
    Give(tag, file->Level().tag);
    Give(type, file->Level().type);
    return FlibPushLevel(file);
}

FlibCode FlibLeaveGroup(FlibFile* file) {
    const FlibLevel* group = file->Parent();
    if (!group) {
        FlibPopLevel(file);
        return kOk;
    }
    // Noted before SkipMembers, because a GEND met there can fill in the group's size.
    const bool sized = group->HasKnownSize();
    FlibCode code = sized ? kOk : SkipMembers(file);
    // The group has to be current again before its data is skipped: Consumed then counts from the
    // group's start, and the limit is that of the group around it.
    FlibPopLevel(file);
    if (code == kOk) code = SkipGroupData(file, sized ? group->size : file->Consumed());
    if (code == kOk && !sized) SkipOptionalEndMarker(file);
    file->Level() = {};
    return code;
}

char* FlibReadLine(FlibFile* file, char* buffer, std::uint32_t capacity) {
    if (!file || !buffer || capacity < 2) return nullptr;
    // Inside a chunk the bytes are read as its data, elsewhere straight from the file.
    const auto read = file->Level().HasChunk() ? FlibRead : FlibRawRead;
    std::uint32_t length = 0;
    // With a capacity of 4, "abcdef" and LF come back as "abc", "def" and LF alone. CR ends a line
    // by itself, so CR LF gives a second line that holds just the LF.
    while (length < capacity - 1 && read(file, buffer + length, 1) == 1) {
        const char c = buffer[length++];
        if (c == '\0' || c == '\n' || c == '\r') break;
    }
    buffer[length] = '\0';
    return length > 0 ? buffer : nullptr;
}

}  // namespace zntkit
