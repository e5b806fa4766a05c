/*
 * Builds, searches and edits the tree of chunks, and loads their data on demand. ReadChild and
 * FtkReadChildHeaders call each other to go down the file, each header being linked into the tree
 * before its own children are read. Headers and data are read at the context's current file and
 * position, which these calls move and don't restore. A chunk remembers its file, position and
 * length, so its data can be read later, dropped and read again.
 */
#include "toolkit/readers/3ds/chunks/chunk.h"

#include <new>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/limits.h"
#include "toolkit/readers/3ds/chunks/catalogue.h"
#include "toolkit/readers/3ds/chunks/primitives.h"

namespace zntkit {
namespace {

using enum FtkError;

// The length includes the header. A chunk made in memory has length 0 and gives 0 here instead of
// wrapping.
std::uint32_t GetContentSize(const FtkChunk& chunk) {
    return chunk.length > kFtkChunkHeaderSize ? chunk.length - kFtkChunkHeaderSize : 0;
}

// Requiring at least a header's length guarantees that moving to the child's end always gets past
// its header. The ends are 64-bit sums, so a huge length can't wrap round and seem to fit.
bool LiesWithin(const FtkChunk& child, const FtkChunk& parent) {
    return child.length >= kFtkChunkHeaderSize && child.GetEnd() <= parent.GetEnd();
}

bool HasRoomForChild(const FtkContext& context, const FtkChunk& parent) {
    return FtkTell(context) + kFtkChunkHeaderSize <= parent.GetEnd();
}

void Skip(FtkContext& context, std::uint64_t bytes) {
    FtkSeek(context, FtkTell(context) + bytes);
}

// Null on failure.
std::unique_ptr<FtkChunk> ReadNextHeader(FtkContext& context) {
    auto chunk = std::make_unique<FtkChunk>();
    // Noted before the header is read, since reading moves the position.
    chunk->position = static_cast<std::uint32_t>(FtkTell(context));
    chunk->source_file = FtkCurrentFileIndex(context);
    if (!FtkReadChunkHeader(context, *chunk)) return nullptr;
    return chunk;
}

bool ReadChild(FtkContext& context, FtkChunk& parent, int depth) {
    // The depth limit bounds the recursion, which the file's contents would otherwise control.
    if (depth > limits::kMaxNestingDepth || !HasRoomForChild(context, parent))
        return FtkPushError(context, ERR_INVALID_CHUNK);
    std::unique_ptr<FtkChunk> header = ReadNextHeader(context);
    if (!header) return false;
    if (!LiesWithin(*header, parent)) return FtkPushError(context, ERR_INVALID_CHUNK);

    FtkChunk& child = FtkAddChildChunk(parent, std::move(header));
    return child.tag == FtkTag::XDATA_ENTRY ? FtkReadXDataChildren(context, child)
                                            : FtkReadChildHeaders(context, child, depth);
}

}  // namespace

// Each step detaches the rest of the chain before the old sibling is deleted, so that one has no
// siblings left to destroy. Children are still destroyed recursively.
FtkChunk::~FtkChunk() {
    // A chain of siblings may be far longer than the stack is deep.
    while (sibling)
        sibling = std::move(sibling->sibling);
}

FtkChunk* FtkFindChunk(FtkChunk* chunk, FtkTag tag) {
    if (!chunk || chunk->tag == tag) return chunk;
    for (FtkChunk* child = chunk->children.get(); child; child = child->sibling.get()) {
        if (FtkChunk* found = FtkFindChunk(child, tag)) return found;
    }
    return nullptr;
}

FtkChunk* FtkFindNextChunk(FtkChunk* chunk, FtkTag tag) {
    while (chunk && chunk->tag != tag)
        chunk = chunk->sibling.get();
    return chunk;
}

// last_child makes appending independent of the number of children. A child that brought siblings
// along would leave it pointing before the real end.
FtkChunk& FtkAddChildChunk(FtkChunk& parent, std::unique_ptr<FtkChunk> child) {
    std::unique_ptr<FtkChunk>& link = parent.last_child ? parent.last_child->sibling : parent.children;
    link = std::move(child);
    parent.last_child = link.get();
    return *link;
}

FtkChunk& FtkInsertChildChunk(FtkChunk& parent, std::unique_ptr<FtkChunk> child) {
    const int priority = FtkChunkPriority(child->tag);
    std::unique_ptr<FtkChunk>* link = &parent.children;
    // Passing over equal priorities keeps them in order of insertion: a new 3 among 5, 3, 1 goes
    // between 3 and 1.
    while (*link && FtkChunkPriority((*link)->tag) >= priority)
        link = &(*link)->sibling;
    // Appending has to update last_child; an insertion further forward leaves it right.
    if (!*link) return FtkAddChildChunk(parent, std::move(child));
    // The rest of the list moves to the child first, because overwriting the link while it still
    // owned the rest would destroy it.
    child->sibling = std::move(*link);
    *link = std::move(child);
    return **link;
}

std::unique_ptr<FtkChunk> FtkCopyChunk(FtkChunk& source) {
    auto copy = std::make_unique<FtkChunk>(source.tag);
    copy->source_file = source.source_file;
    copy->length = source.length;
    copy->position = source.position;
    // A chunk from a file gives its data away and can load it again from there, without any
    // changes made in memory. One made in memory has no other source, so its data is copied.
    if (source.source_file != kFtkNoFile) {
        copy->data.swap(source.data);
    } else {
        FtkCopyChunkData(source, *copy);
    }
    for (FtkChunk* child = source.children.get(); child; child = child->sibling.get())
        FtkAddChildChunk(*copy, FtkCopyChunk(*child));
    return copy;
}

void FtkCopyChunkData(const FtkChunk& source, FtkChunk& copy) {
    if (!copy.data.has_value()) copy.data = source.data;
}

void FtkClearChunk(FtkChunk& chunk) {
    chunk.children.reset();
    // Left as it was, it would dangle, and the next FtkAddChildChunk would write through it.
    chunk.last_child = nullptr;
    FtkFreeChunkData(chunk);
    chunk.tag = FtkTag::NULL_CHUNK;
    chunk.source_file = kFtkNoFile;
    chunk.length = chunk.position = 0;
}

bool FtkReadChunkHeader(FtkContext& context, FtkChunk& chunk) {
    return FtkReadNumber(context, chunk.tag) && FtkReadNumber(context, chunk.length);
}

// A leaf is skipped whole. The text has to be read to find where it ends, and an array is passed
// by its count: 10 items of 12 bytes take 120 bytes after the count.
bool FtkSkipChunkPrefix(FtkContext& context, const FtkChunk& chunk) {
    const FtkPrefix& prefix = FtkGetChunkInfo(chunk.tag).prefix;
    Skip(context, prefix.has_children ? prefix.leading_bytes : GetContentSize(chunk));
    if (prefix.text_length > 0) FtkReadNewString(context, prefix.text_length);
    Skip(context, prefix.trailing_bytes);
    if (prefix.item_size > 0) Skip(context, FtkReadWord(context) * prefix.item_size);
    if (FtkErrorPending(context)) return false;
    return FtkTell(context) <= chunk.GetEnd() || FtkPushError(context, ERR_INVALID_CHUNK);
}

bool FtkReadChildHeaders(FtkContext& context, FtkChunk& parent, int depth) {
    FtkSetCurrentFileByIndex(context, parent.source_file);
    if (!FtkSkipChunkPrefix(context, parent)) return false;
    // Each successful child leaves the position at its own end, where the next header starts.
    // Leftover bytes too few for a header are an error here, unlike in FtkReadXDataChildren.
    while (FtkTell(context) < parent.GetEnd()) {
        // Every level adds this error on top of the one that caused it.
        if (!ReadChild(context, parent, depth + 1)) return FtkPushError(context, ERR_READING_DATABASE);
    }
    return true;
}

bool FtkReadXDataChildren(FtkContext& context, FtkChunk& entry) {
    FtkSetCurrentFileByIndex(context, entry.source_file);
    // A child that doesn't fit is dropped, and the search goes on right after its header. A tag
    // outside the range ends the loop; only a header that can't be read is a failure.
    while (HasRoomForChild(context, entry)) {
        std::unique_ptr<FtkChunk> child = ReadNextHeader(context);
        if (!child) return FtkPushError(context, ERR_READING_DATABASE);
        if (child->tag < FtkTag::XDATA_APPNAME || child->tag > FtkTag::XDATA_RFU1) break;
        // All the tags of that range are leaves.
        if (LiesWithin(*child, entry)) FtkSeek(context, FtkAddChildChunk(entry, std::move(child)).GetEnd());
    }
    // However the loop ended, the caller must find the position at the end of the entry to read
    // the next sibling.
    FtkSeek(context, entry.GetEnd());
    return true;
}

// Replaces any data already there. The raw layout takes its size from the chunk's length, so with
// length 0 it gives no data.
std::any& FtkInitChunkData(FtkChunk& chunk) {
    return chunk.data = FtkGetChunkInfo(chunk.tag).layout->make(GetContentSize(chunk));
}

std::any& FtkReadChunkData(FtkContext& context, FtkChunk& chunk) {
    if (chunk.data.has_value() || !FtkSetCurrentFileByIndex(context, chunk.source_file)) return chunk.data;
    FtkSeek(context, chunk.GetDataStart());
    // The size comes from the file and may ask for more memory than there is. The chunk then stays
    // without data and ERR_NO_MEM is pushed.
    try {
        chunk.data = FtkGetChunkInfo(chunk.tag).layout->read(context, GetContentSize(chunk));
    } catch (const std::bad_alloc&) {
        NoteExhaustion();
        FtkPushError(context, ERR_NO_MEM);
    }
    // Reading past the chunk's end is reported, but the data stays in the chunk and is returned.
    if (FtkTell(context) > chunk.GetEnd()) FtkPushError(context, ERR_INVALID_CHUNK);
    return chunk.data;
}

// Changes made in memory to the data of a chunk from a file are lost with it.
void FtkReleaseChunkData(const FtkContext& context, FtkChunk& chunk) {
    if (FtkIsFileIndexValid(context, chunk.source_file)) FtkFreeChunkData(chunk);
}

}  // namespace zntkit
