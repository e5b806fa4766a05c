/*
 * Lets copies of a blob share one buffer, and gives a blob its own before handing out a pointer
 * for writing.
 */
#include "toolkit/object/property/blob.h"

namespace zntkit {

KFbxBlob::KFbxBlob(int size) {
    if (size > 0) bytes_ = std::make_shared<std::vector<std::byte>>(static_cast<std::size_t>(size));
}

void KFbxBlob::Assign(const void* bytes, int size) {
    if (!bytes || size <= 0) {
        Release();
        return;
    }
    const auto* first = static_cast<const std::byte*>(bytes);
    bytes_ = std::make_shared<std::vector<std::byte>>(first, first + size);
}

void* KFbxBlob::GetModifiableData() {
    // Assign copies the shared bytes into a new buffer before it lets go of the old one.
    if (bytes_.use_count() > 1) Assign(GetData(), GetSize());
    return bytes_ ? bytes_->data() : nullptr;
}

bool KFbxBlob::operator==(const KFbxBlob& other) const {
    return bytes_ == other.bytes_ || (bytes_ && other.bytes_ && *bytes_ == *other.bytes_);
}

}  // namespace zntkit
