/*
 * Decodes a payload in one pass: the current field gives the size, the target hears it in Begin,
 * the chunks in the field's block go to Write, and Finish closes the run. ReadBlob is the same
 * pass with a target that gathers the bytes in memory and builds the blob last. A failure is
 * recorded on the file and on the reader before false goes back, so the callers here just pass it
 * on.
 */
#include "toolkit/readers/fbx/common/binary_payload.h"

#include <algorithm>
#include <vector>

#include "toolkit/io/file/format.h"

namespace zntkit::fbx {
namespace {

constexpr char kChunkError[] = "Error decoding binary data chunk.";

// Always false.
bool Fail(ReadContext& context, KFbx::Error file_error, KFbxReader::Error reader_error) {
    context.file.GetError().SetLastError(file_error, kChunkError);
    return context.reader.Fail(reader_error);
}

bool FailCorrupted(ReadContext& context) {
    return Fail(context, KFbx::kFileCorrupted, KFbxReader::Error::kFileCorrupted);
}

bool FailTarget(ReadContext& context) {
    return Fail(context, KFbx::kNoSpaceLeft, KFbxReader::Error::kFileNotCreated);
}

// A binary file may hold the bytes as a text too; an ascii file holds every chunk as one.
bool IsRawData(char type) {
    return type == kRaw || type == kString;
}

bool ReadChunks(ReadContext& context, int size, KFbxBinaryTarget& target) {
    KFbx& file = context.file;
    const BlockScope block{file};
    // A field without a block is an empty payload, and Finish still follows.
    if (!block) return true;
    auto remaining = static_cast<std::size_t>(std::max(size, 0));
    while (remaining > 0) {
        const FieldScope data{file, "BinaryData"};
        if (!data) break;
        // One field may hold several chunks; the outer loop goes on to the next field when its
        // values run out.
        while (remaining > 0 && file.FieldGetRemainingValueCount() > 0) {
            if (!IsRawData(file.FieldGetValueType())) return FailCorrupted(context);
            const std::span<const std::uint8_t> chunk = file.FieldReadRaw();
            // With a size of 10 and two chunks of 6 bytes, the first goes out whole and the second
            // is cut to 4.
            const std::size_t used = std::min(chunk.size(), remaining);
            if (!target.Write(chunk.first(used))) return FailTarget(context);
            remaining -= used;
        }
    }
    return true;
}

// Gathers the bytes first, so that a size which the chunks don't reach costs no more than they hold.
class KFbxBinaryBlobTarget final : public KFbxBinaryTarget {
public:
    explicit KFbxBinaryBlobTarget(NegativeBlobSize negative) : negative_(negative) {}

    bool Begin(int size) override {
        if (size < 0 && negative_ == NegativeBlobSize::kRefused) return false;
        size_ = std::max(size, 0);
        return true;
    }

    bool Write(std::span<const std::uint8_t> chunk) override {
        bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
        return true;
    }

    // Not below zero, because ReadChunks hands over at most `size_` bytes: a size of 10 with 7
    // bytes gathered gives 3.
    std::int64_t MissingBytes() const { return size_ - std::ssize(bytes_); }

    KFbxBlob MakeBlob() const {
        KFbxBlob blob(size_);
        std::copy(bytes_.begin(), bytes_.end(), static_cast<std::uint8_t*>(blob.GetModifiableData()));
        return blob;
    }

private:
    NegativeBlobSize negative_;
    int size_ = 0;
    HookVector<std::uint8_t> bytes_;
};

}  // namespace

bool ReadBinaryData(ReadContext& context, KFbxBinaryTarget& target) {
    const int size = context.file.FieldReadInt();
    if (!target.Begin(size)) return FailTarget(context);
    if (!ReadChunks(context, size, target)) return false;
    return target.Finish() || FailTarget(context);
}

std::optional<KFbxBlob> ReadBlob(ReadContext& context, NegativeBlobSize negative) {
    KFbxBinaryBlobTarget target(negative);
    if (!ReadBinaryData(context, target)) return std::nullopt;
    // Charged before MakeBlob allocates, so a huge stated size with few bytes behind it is refused
    // before it takes memory.
    if (!context.padding_bytes.Charge(target.MissingBytes())) {
        FailCorrupted(context);
        return std::nullopt;
    }
    return target.MakeBlob();
}

}  // namespace zntkit::fbx
