/*
 * Reads and writes cache data as nested chunks of an IFF file, swapping the bytes of numbers on
 * the way. A header group with the version and the start and end times comes first, then block
 * groups, each with a time followed by a name, a size and an array per channel. Open in read mode
 * passes the header, so that FindNextBlock, ReadTime, FindChannel, ReadSize and an array reader
 * can follow in the order of the file. SeekBlockAtTime jumps to a block instead, through an index
 * of offsets that it builds as it goes.
 */
#include "toolkit/pointcache/cache_file_iff_io.h"

#include <algorithm>
#include <string>

#include "toolkit/pointcache/iff/big_endian.h"
#include "toolkit/pointcache/iff/flib_read.h"

namespace zntkit {
namespace {

using awString::IString;

constexpr awIffId kHeaderGroup{"CACH"};
constexpr awIffId kVersionChunk{"VRSN"};
constexpr awIffId kStartTimeChunk{"STIM"};
constexpr awIffId kEndTimeChunk{"ETIM"};

constexpr awIffId kBlockGroup{"MYCH"};
constexpr awIffId kTimeChunk{"TIME"};
constexpr awIffId kChannelNameChunk{"CHNM"};
constexpr awIffId kSizeChunk{"SIZE"};

awIffId ArrayChunk(awCacheDataType type) {
    switch (type) {
        case awCacheDataType::kDoubleArray: return "DBLA";
        case awCacheDataType::kDoubleVectorArray: return "DVCA";
        default: return "FVCA";
    }
}

std::uint64_t ArraySize(awCacheDataType type, std::uint32_t count) {
    return std::uint64_t{count} * CacheElementSize(type);
}

void SwapNumbers(awCacheDataType type, const void* from, void* to, std::size_t size) {
    if (type == awCacheDataType::kFloatVectorArray) {
        SwapWords<std::uint32_t>(from, to, size);
    } else {
        SwapWords<std::uint64_t>(from, to, size);
    }
}

const char* OpenMode(awCacheFileIO::Mode mode) {
    switch (mode) {
        case awCacheFileIO::Mode::kWrite: return "w";
        case awCacheFileIO::Mode::kUpdate: return "r+";
        default: return "r";
    }
}

bool Done(FlibCode code) {
    return code == FlibCode::kOk;
}

// Makes the next chunk current; false at the end of the group and on errors.
bool NextChunk(FlibFile* file, awIffId& tag, std::uint32_t& size) {
    if (!file) return false;
    const FlibCode code = FlibGetChunk(file, &tag, &size);
    return code == FlibCode::kOk || code == FlibCode::kGroup;
}

FlibCode NotOpen() {
    return FlibSetError(FlibCode::kSystem);
}

}  // namespace

bool awCacheFileIffIO::Open(const IString& name) {
    if (name.isEmpty()) return false;
    Close();
    name_ = name;
    iff_.adopt(FlibOpen(name_.utf8Text(), OpenMode(mode_)));
    if (!IsOpen()) return false;

    if (mode_ == Mode::kWrite) return true;
    // Reading goes on behind the header at the first block, while updating moves to the end so
    // that new blocks are added there. When this fails the file is closed again, so IsOpen doesn't
    // stay true.
    const bool ready =
        mode_ == Mode::kRead ? ReadHeader() : Done(FlibSeek(file(), 0, FlibWhence::kBackFromEnd));
    if (!ready) Close();
    return ready;
}

void awCacheFileIffIO::Close() {
    iff_.close();
    index_ = {};
}

bool awCacheFileIffIO::Rewind() {
    return IsOpen() && Open(name_);
}

bool awCacheFileIffIO::ReadHeader() {
    awIffId type;
    if (mode_ == Mode::kWrite || !IsOpen()) return false;
    if (!Done(FlibEnterGroup(file(), nullptr, &type)) || type != kHeaderGroup) return false;
    // An empty version chunk is accepted, but the chunk has to be there: ReadText uses up
    // whichever chunk comes next, so without it the start time would be lost and the integer reads
    // would fail.
    if (!ReadText(kVersionChunk, version_)) version_ = IString();
    if (!ReadInteger(kStartTimeChunk, start_time_) || !ReadInteger(kEndTimeChunk, end_time_)) return false;
    FlibLeaveGroup(file());
    return true;
}

bool awCacheFileIffIO::WriteHeader(const IString& version, CacheTime start, CacheTime end) {
    return IsOpen() && Done(iff_.beginGroup(kIffFOR4, kHeaderGroup)) && WriteText(kVersionChunk, version) &&
           WriteInteger(kStartTimeChunk, start) && WriteInteger(kEndTimeChunk, end) &&
           Done(EndGroupAndFlush());
}

FlibCode awCacheFileIffIO::BeginBlock() {
    return IsOpen() ? iff_.beginGroup(kIffFOR4, kBlockGroup) : NotOpen();
}

FlibCode awCacheFileIffIO::EndBlock() {
    return IsOpen() ? EndGroupAndFlush() : NotOpen();
}

// Without the flush a full disk would show only when the file is closed, which reports to no one.
FlibCode awCacheFileIffIO::EndGroupAndFlush() {
    const FlibCode code = iff_.endGroup();
    return Done(code) ? FlibFlush(file()) : code;
}

bool awCacheFileIffIO::WriteTime(CacheTime time) {
    return WriteInteger(kTimeChunk, time);
}

bool awCacheFileIffIO::WriteChannelName(const IString& name) {
    return WriteText(kChannelNameChunk, name);
}

bool awCacheFileIffIO::WriteDoubleArray(const double* values, std::uint32_t count) {
    return WriteArray(awCacheDataType::kDoubleArray, values, count);
}

bool awCacheFileIffIO::WriteDoubleVectorArray(const double* values, std::uint32_t count) {
    return WriteArray(awCacheDataType::kDoubleVectorArray, values, count);
}

bool awCacheFileIffIO::WriteFloatVectorArray(const float* values, std::uint32_t count) {
    return WriteArray(awCacheDataType::kFloatVectorArray, values, count);
}

bool awCacheFileIffIO::WriteText(awIffId tag, const IString& text) {
    return IsOpen() && Done(iff_.beginChunk(tag)) && Done(iff_.writeString(text.utf8Text())) &&
           Done(iff_.endChunk());
}

bool awCacheFileIffIO::WriteInteger(awIffId tag, std::int32_t value) {
    const std::uint32_t stored = SwapBytes(static_cast<std::uint32_t>(value));
    return IsOpen() && Done(iff_.writeChunk(tag, sizeof stored, &stored));
}

bool awCacheFileIffIO::WriteArray(awCacheDataType type, const void* values, std::uint32_t count) {
    if (ArraySize(type, count) >= kIffUnknownSize) return false;
    const auto size = static_cast<std::uint32_t>(ArraySize(type, count));
    if (!WriteInteger(kSizeChunk, static_cast<std::int32_t>(count))) return false;
    if (!Done(iff_.beginChunk(ArrayChunk(type), size))) return false;

    // The caller's values are const, so they are swapped in a buffer piece by piece. 1250 doubles
    // are 10000 bytes and go out as 4096, 4096 and 1808; as 4096 is a multiple of 8, no number is
    // split between pieces.
    std::byte swapped[4096];
    for (std::uint32_t done = 0; done < size; done += sizeof swapped) {
        const std::uint32_t piece = std::min<std::uint32_t>(size - done, sizeof swapped);
        SwapNumbers(type, static_cast<const std::byte*>(values) + done, swapped, piece);
        if (FlibWrite(file(), swapped, piece) != piece) return false;
    }
    return Done(iff_.endChunk());
}

bool awCacheFileIffIO::FindNextBlock() {
    awIffId type;
    while (IsOpen() && Done(FlibEnterGroup(file(), nullptr, &type))) {
        // Success leaves the reader inside the block. Other groups, the header among them, are
        // entered and left again.
        if (type == kBlockGroup) return true;
        if (!Done(FlibLeaveGroup(file()))) break;
    }
    return false;
}

bool awCacheFileIffIO::SeekBlockAtTime(CacheTime time, CacheTime& found) {
    if (!IsOpen()) return false;
    // Blocks are indexed only as far as needed. With blocks at 0, 250 and 500, asking for 250
    // first indexes two; asking for 0 afterwards indexes none, and asking for 300 goes on to the
    // end and returns false. The loop ends because each step moves unexplored forward or clears
    // it.
    while (index_.unexplored && !index_.offsets.contains(time)) {
        IndexNextBlock();
    }
    const auto block = index_.offsets.find(time);
    return block != index_.offsets.end() && EnterBlockFrom(block->second) && ReadTime(found) && found == time;
}

// Enters the first block at or after `offset`, whatever state the last read left behind.
bool awCacheFileIffIO::EnterBlockFrom(std::int64_t offset) {
    while (file()->Level().HasChunk() || file()->Parent()) {
        FlibPopLevel(file());
    }
    return Done(FlibSeekStream(file(), offset, FlibWhence::kStart)) && FindNextBlock();
}

void awCacheFileIffIO::IndexNextBlock() {
    if (!EnterBlockFrom(*index_.unexplored)) {
        index_.unexplored.reset();
        return;
    }
    // The index holds where the block's header starts, since FlibEnterGroup has to read that
    // header again.
    const std::int64_t offset = file()->Parent()->data_start - kIffHeaderSize;
    // Of several blocks with the same time the first is kept; one without a readable time is
    // passed over.
    if (CacheTime time = 0; ReadTime(time)) index_.offsets.try_emplace(time, offset);
    index_.unexplored = Done(LeaveBlock()) ? std::optional(file()->position) : std::nullopt;
}

FlibCode awCacheFileIffIO::LeaveBlock() {
    return IsOpen() ? FlibLeaveGroup(file()) : NotOpen();
}

bool awCacheFileIffIO::ReadTime(CacheTime& time) {
    return ReadInteger(kTimeChunk, time);
}

bool awCacheFileIffIO::ReadChannelName(IString& name) {
    return ReadText(kChannelNameChunk, name);
}

std::uint32_t awCacheFileIffIO::ReadSize() {
    std::int32_t count = 0;
    // WriteArray stores the count through the same signed type, so counts above 2147483647 come
    // back unchanged. A result of 0 stands for a failed read as well as for an empty array.
    return ReadInteger(kSizeChunk, count) ? static_cast<std::uint32_t>(count) : 0;
}

bool awCacheFileIffIO::ReadDoubleArray(double* values, std::uint32_t count) {
    return ReadArray(awCacheDataType::kDoubleArray, values, count);
}

bool awCacheFileIffIO::ReadDoubleVectorArray(double* values, std::uint32_t count) {
    return ReadArray(awCacheDataType::kDoubleVectorArray, values, count);
}

bool awCacheFileIffIO::ReadFloatVectorArray(float* values, std::uint32_t count) {
    return ReadArray(awCacheDataType::kFloatVectorArray, values, count);
}

bool awCacheFileIffIO::NextArrayHolds(awCacheDataType type, std::uint32_t count) {
    awIffId tag;
    std::uint32_t size = 0;
    // The stored array has to match type and count exactly. HasSamples comes first, so that a type
    // without samples doesn't move on to the next chunk.
    return HasSamples(type) && NextChunk(file(), tag, size) && tag == ArrayChunk(type) &&
           size < kIffUnknownSize && size == ArraySize(type, count);
}

bool awCacheFileIffIO::ReadText(awIffId tag, IString& text) {
    awIffId found;
    std::uint32_t size = 0;
    if (!NextChunk(file(), found, size)) return false;
    const bool is_text = found == tag && size > 0;
    if (is_text) {
        // The buffer is filled with zeros and c_str() stops at the first, so an unused tail stays
        // out of the text. A chunk of unknown size gets a fixed limit in place of its length.
        HookString line(size < kIffUnknownSize ? size : limits::kMaxUnsizedIffTextLength, '\0');
        FlibReadLine(file(), line.data(), static_cast<std::uint32_t>(line.size()));
        text = awString::fromUtf8(line.c_str());
    }
    return Done(FlibEndChunk(file())) && is_text;
}

bool awCacheFileIffIO::ReadInteger(awIffId tag, std::int32_t& value) {
    awIffId found;
    std::uint32_t size = 0;
    const std::byte* data = IsOpen() ? FlibReadChunk(file(), &found, &size) : nullptr;
    if (!data || found != tag || size != sizeof value) return false;
    SwapWords<std::uint32_t>(data, &value, sizeof value);
    return true;
}

bool awCacheFileIffIO::ReadArray(awCacheDataType type, void* values, std::uint32_t count) {
    if (!IsOpen()) return false;
    // A product over 32 bits is cut off here, but NextArrayHolds compares the full one with the
    // stored size and fails before size is used.
    const auto size = static_cast<std::uint32_t>(ArraySize(type, count));
    const bool read = NextArrayHolds(type, count) && FlibRead(file(), values, size) == size;
    if (read) SwapNumbers(type, values, values, size);
    // After a mismatch or a short read the chunk may still be open; ending it lets the next search
    // start at the following chunk.
    if (file()->Level().kind == FlibChunkKind::kPlain) FlibEndChunk(file());
    return read;
}

bool awCacheFileIffIO::FindNextChannel(IString& name) {
    awIffId tag;
    std::uint32_t size = 0;
    while (NextChunk(file(), tag, size)) {
        // The chunk stays open for ReadChannelName, whose own NextChunk has to give the same one
        // again. Other chunks, such as the time or the arrays of channels passed over, are ended
        // unread.
        if (tag == kChannelNameChunk && size > 0) return ReadChannelName(name);
        if (!Done(FlibEndChunk(file()))) break;
    }
    return false;
}

bool awCacheFileIffIO::FindChannel(const IString& name) {
    // The search runs forward from the current chunk to the end of the block, so a channel that
    // lies earlier isn't found. On success the chunk after the name, where its size belongs, is
    // next.
    for (IString found; FindNextChannel(found);) {
        if (found == name) return true;
    }
    return false;
}

}  // namespace zntkit
