// Binary payloads: a size as the next value of a field, and the bytes in the "BinaryData" chunks of its
// block.
#pragma once

#include <optional>
#include <span>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// Where the bytes of a payload go. False stops the decoding.
class KFbxBinaryTarget {
public:
    virtual ~KFbxBinaryTarget() = default;

    // The size is never negative, and is what the chunks then add up to.
    virtual bool Begin(int size) = 0;
    virtual bool Write(std::span<const std::uint8_t> chunk) = 0;
    virtual bool Finish() { return true; }
};

// Bytes beyond the size are ignored. A negative size, or one that the chunks don't reach, is corruption, and
// the target is left untouched. Every failure is recorded on the file and on the reader.
bool ReadBinaryData(fbx::ReadContext& context, KFbxBinaryTarget& target);

std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context);

}  // namespace zntkit::fbx7
