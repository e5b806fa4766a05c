// What reading and writing IFF files have in common: result codes, the rules for tags, and the stack of
// groups.
//
// A chunk is a tag, a big-endian 32-bit size and its data, padded with zeros to its alignment. The data of a
// group is a four-character type followed by its member chunks.
#pragma once

#include <cstdint>

#include "toolkit/pointcache/iff/iff_id.h"

namespace zntkit {

struct FlibFile;

// kEnd, kGroup and kPlainChunk are results. Every other code but kOk is an error, is also left in
// FlibLastError, and leaves the position wherever the failed step stopped.
enum class FlibCode {
    kOk = 0,
    kEnd = 1,  // of the enclosing group or of the file
    kBadGroupType = 3,
    kNoRoomForHeader = 5,
    kNothingToRead = 8,
    kShortRead = 9,
    kExternalChunk = 10,
    kNotARegularFile = 11,
    kNotAllowedAtTopLevel = 12,
    kPastChunkEnd = 13,
    kPropOutsideList = 14,
    kMissingEndMarker = 15,
    kBadSize = 16,  // also groups that nest too deeply
    kMisplacedGroupEnd = 19,
    kBadOpenArguments = 24,
    kWholeChunkAtTopLevel = 25,
    kCannotSkipUnknownSize = 27,
    kGroup = 31,
    kPlainChunk = 32,
    kNoMemory = 33,
    kUnknownGroupVariant = 34,
    kSystem = 40,  // errno holds the reason
};

inline constexpr std::uint32_t kIffHeaderSize = 8;
inline constexpr std::uint32_t kIffTypeSize = 4;

// Sizes from here up to kIffLastUnknownSize stand for a size that the writer didn't know.
inline constexpr std::uint32_t kIffUnknownSize = 0x80000000;
// To be patched when the chunk is finished: the writer was cut off.
inline constexpr std::uint32_t kIffPendingSize = 0x80000001;
// Written to a pipe: a marker ends the chunk.
inline constexpr std::uint32_t kIffStreamedSize = 0x80000002;
inline constexpr std::uint32_t kIffLastUnknownSize = 0x80000003;

enum class FlibChunkKind { kPlain, kReserved, kForm, kCat, kList, kProp };

// The current chunk at one depth of nesting. While a group is entered it stays current one level up.
struct FlibLevel {
    enum class State { kNoChunk, kReading, kWriting };

    bool HasChunk() const { return state != State::kNoChunk; }
    bool IsGroup() const { return kind != FlibChunkKind::kPlain && kind != FlibChunkKind::kReserved; }
    bool HasKnownSize() const { return size < kIffUnknownSize; }
    // `length` rounded up to the chunk's alignment.
    std::int64_t Aligned(std::int64_t length) const {
        return (length + alignment - 1) / alignment * alignment;
    }

    State state = State::kNoChunk;
    FlibChunkKind kind = FlibChunkKind::kPlain;
    awIffId tag;
    awIffId type;  // of a group
    std::uint32_t size = 0;
    int alignment = 2;
    std::int64_t data_start = 0;
    std::int64_t members_end =
        0;  // of an entered group; where its size is unknown, that of the group around it
};

// Gives the current level the tag, size, kind and alignment of a chunk, provided that it may stand there.
FlibCode FlibClassifyChunk(FlibFile* file, awIffId tag, std::uint32_t size);

// Where the members of the innermost entered group end; without limit at the top level.
std::int64_t FlibMembersEnd(FlibFile* file);

// Descends into the current chunk, a group.
FlibCode FlibPushLevel(FlibFile* file);
// Returns to the enclosing level without moving. At the top level, forgets the current chunk.
void FlibPopLevel(FlibFile* file);

}  // namespace zntkit
