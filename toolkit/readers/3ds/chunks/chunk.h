// The tree of chunks. Loading reads the headers only; a chunk's data is read when it is asked for.
#pragma once

#include <any>
#include <memory>
#include <utility>

#include "toolkit/readers/3ds/chunks/chunk_data.h"
#include "toolkit/readers/3ds/chunks/context.h"

namespace zntkit {

// Owns its data, its children and the siblings after it. The two Child operations keep the links.
struct FtkChunk {
    explicit FtkChunk(FtkTag chunk_tag = FtkTag::NULL_CHUNK) : tag(chunk_tag) {}
    ~FtkChunk();

    std::uint64_t GetDataStart() const { return std::uint64_t{position} + kFtkChunkHeaderSize; }
    std::uint64_t GetEnd() const { return std::uint64_t{position} + length; }

    FtkTag tag;
    FtkFileIndex source_file = kFtkNoFile;  // none for a chunk made in memory
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    std::any data;  // of the type that chunk_table.inc gives for the tag
    std::unique_ptr<FtkChunk> sibling;
    std::unique_ptr<FtkChunk> children;
    FtkChunk* last_child = nullptr;
};

// Searching. A null chunk finds nothing.

// Depth first through the chunk and all below it.
FtkChunk* FtkFindChunk(FtkChunk* chunk, FtkTag tag);
// Along the chunk and the siblings after it.
FtkChunk* FtkFindNextChunk(FtkChunk* chunk, FtkTag tag);

inline FtkChunk* FtkFindChild(const FtkChunk* parent, FtkTag tag) {
    return parent ? FtkFindNextChunk(parent->children.get(), tag) : nullptr;
}
// The next sibling with the chunk's own tag.
inline FtkChunk* FtkFindNextAlike(const FtkChunk& chunk) {
    return FtkFindNextChunk(chunk.sibling.get(), chunk.tag);
}

// Editing. The child must have no sibling yet.

FtkChunk& FtkAddChildChunk(FtkChunk& parent, std::unique_ptr<FtkChunk> child);
// Before the first child of a lower priority.
FtkChunk& FtkInsertChildChunk(FtkChunk& parent, std::unique_ptr<FtkChunk> child);
// With all below it. Data that can be read again moves to the copy.
std::unique_ptr<FtkChunk> FtkCopyChunk(FtkChunk& source);
// Leaves a copy alone that has data already.
void FtkCopyChunkData(const FtkChunk& source, FtkChunk& copy);
// As new, but still in its place among its siblings.
void FtkClearChunk(FtkChunk& chunk);

// Reading headers from the current file. A chunk that doesn't lie within its parent, and nesting beyond the
// limit, are ERR_INVALID_CHUNK. On failure the tree keeps what was read.

bool FtkReadChunkHeader(FtkContext& context, FtkChunk& chunk);
// From the end of the header to the first child, or to the end of a chunk that can't have any.
bool FtkSkipChunkPrefix(FtkContext& context, const FtkChunk& chunk);
// Both start at the end of the parent's header. Extended data is some other program's, so there a chunk that
// makes no sense is dropped without an error.
bool FtkReadChildHeaders(FtkContext& context, FtkChunk& parent, int depth = 0);
bool FtkReadXDataChildren(FtkContext& context, FtkChunk& entry);

// Data

// Gives the chunk the default data of its tag.
std::any& FtkInitChunkData(FtkChunk& chunk);
// Reads the data unless it is in memory. Empty for a chunk that has none.
std::any& FtkReadChunkData(FtkContext& context, FtkChunk& chunk);
inline void FtkFreeChunkData(FtkChunk& chunk) {
    chunk.data.reset();
}
// Frees the data if it can be read again.
void FtkReleaseChunkData(const FtkContext& context, FtkChunk& chunk);

// Reads the data into `value` and releases it. `value` stays as it is for a null chunk or one without data.
template <class Data>
void FtkTakeChunkData(FtkContext& context, FtkChunk* chunk, Data& value) {
    Data* data = chunk ? std::any_cast<Data>(&FtkReadChunkData(context, *chunk)) : nullptr;
    if (!data) return;
    value = FtkIsFileIndexValid(context, chunk->source_file) ? std::move(*data) : Data(*data);
    FtkReleaseChunkData(context, *chunk);
}

template <class Data>
Data FtkTakeChunkData(FtkContext& context, FtkChunk* chunk) {
    Data value{};
    FtkTakeChunkData(context, chunk, value);
    return value;
}

}  // namespace zntkit
