// Binary payloads: a size, as the next value of the current field, and the bytes of the "BinaryData" chunks
// in its block. Every version reads embedded files and blob values by these rules.
#pragma once

#include <optional>
#include <span>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// Where the bytes of a payload go. False stops the decoding.
class KFbxBinaryTarget {
public:
    virtual ~KFbxBinaryTarget() = default;

    // Given the size as the file states it, below zero too.
    virtual bool Begin(int size) = 0;
    // Never more bytes than the size leaves.
    virtual bool Write(std::span<const std::uint8_t> chunk) = 0;
    virtual bool Finish() { return true; }
};

// Hands the chunks to the target in order until they reach the size, cutting the last one there. Chunks that
// hold fewer bytes end the payload early, which is no error, and an empty chunk adds nothing. False when a
// value isn't raw data (the file is corrupted) or when the target refuses (no file was created); either is
// recorded on the file and on the reader.
bool ReadBinaryData(ReadContext& context, KFbxBinaryTarget& target);

// What a blob whose size is below zero becomes.
enum class NegativeBlobSize { kEmpty, kRefused };

// A blob of the payload's size: the bytes that the chunks give, and zeros after them. Nothing when the
// payload can't be decoded, or when the zeros would take the zeros of the whole read past the file's size.
std::optional<KFbxBlob> ReadBlob(ReadContext& context, NegativeBlobSize negative);

}  // namespace zntkit::fbx
