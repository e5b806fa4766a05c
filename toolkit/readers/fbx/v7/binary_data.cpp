/*
 * Decodes a binary payload in two passes over the same chunks: the first only counts the bytes,
 * the second hands them to a target. Begin, the writes and Finish run in that order, and a step
 * that fails keeps the later ones from running.
 */
#include "toolkit/readers/fbx/v7/binary_data.h"

#include <cstring>

#include "toolkit/readers/fbx/common/properties.h"

namespace zntkit::fbx7 {
namespace {

class KFbxBinaryBlobTarget final : public KFbxBinaryTarget {
public:
    bool Begin(int size) override {
        blob_ = KFbxBlob(size);
        // The span covers what is still to be filled and shrinks with each write. For a size of 10
        // and chunks of 6 and 4 bytes it goes from 10 to 4 to 0.
        unwritten_ = {static_cast<std::uint8_t*>(blob_.GetModifiableData()),
                      static_cast<std::size_t>(blob_.GetSize())};
        return true;
    }

    bool Write(std::span<const std::uint8_t> chunk) override {
        // Checked before the copy, so a chunk that is too long writes nothing.
        if (chunk.size() > unwritten_.size()) return false;
        std::memcpy(unwritten_.data(), chunk.data(), chunk.size());
        unwritten_ = unwritten_.subspan(chunk.size());
        return true;
    }

    const KFbxBlob& GetBlob() const { return blob_; }

private:
    KFbxBlob blob_;
    std::span<std::uint8_t> unwritten_;
};

// The sum starts at 0 and never falls, so a negative size can't match. A size of 10 with only 8
// bytes in the chunks fails too.
bool ChunksReach(fbx::ReadContext& context, int size) {
    std::int64_t found = 0;
    fbx::ReadBinaryChunks(context, size, [&](std::span<const std::uint8_t> chunk) {
        found += std::ssize(chunk);
        return true;
    });
    return found == size;
}

}  // namespace

bool ReadBinaryData(fbx::ReadContext& context, KFbxBinaryTarget& target) {
    const int size = context.file.FieldReadInt();
    // Counting first is what leaves the target untouched, and a file on disk unopened, when the
    // payload is too short.
    if (!ChunksReach(context, size)) return fbx::FailChunk(context);

    const auto write = [&](std::span<const std::uint8_t> chunk) { return target.Write(chunk); };
    if (target.Begin(size) && fbx::ReadBinaryChunks(context, size, write) && target.Finish()) return true;
    // The payload has passed the count by now, so a failure here is put down to the target's
    // storage.
    return fbx::FailChunk(context, KFbx::kNoSpaceLeft, KFbxReader::Error::kFileNotCreated);
}

std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context) {
    KFbxBinaryBlobTarget target;
    return ReadBinaryData(context, target) ? std::optional(target.GetBlob()) : std::nullopt;
}

}  // namespace zntkit::fbx7
