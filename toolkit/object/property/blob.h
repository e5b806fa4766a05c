#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zntkit {

// Bytes that copies share until one of them asks to modify them.
class KFbxBlob {
public:
    KFbxBlob() = default;
    // That many zero bytes; empty unless the size is positive.
    explicit KFbxBlob(int size);

    void Assign(const void* bytes, int size);
    void Release() { bytes_.reset(); }

    int GetSize() const { return bytes_ ? static_cast<int>(bytes_->size()) : 0; }
    // Both are null for an empty blob.
    const void* GetData() const { return bytes_ ? bytes_->data() : nullptr; }
    void* GetModifiableData();

    bool operator==(const KFbxBlob& other) const;

private:
    std::shared_ptr<std::vector<std::byte>> bytes_;
};

}  // namespace zntkit
