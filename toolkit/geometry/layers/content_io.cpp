#include "toolkit/geometry/layers/content_io.h"

#include "toolkit/core/limits.h"
#include "toolkit/geometry/layers/element_array.h"
#include "toolkit/object/content.h"

namespace zntkit::content {

bool WriteBytes(KFbxStream& stream, std::span<const std::byte> bytes) {
    return bytes.empty() || stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool ReadBytes(KFbxStream& stream, std::span<std::byte> bytes) {
    return bytes.empty() || stream.Read(bytes.data(), bytes.size()) == bytes.size();
}

bool ReadCount(KFbxStream& stream, std::size_t item_size, int& count) {
    return ReadValue(stream, count) && count >= 0 &&
           static_cast<std::size_t>(count) <= limits::kMaxArrayBytes / item_size;
}

bool WriteArray(KFbxStream& stream, const KFbxLayerElementArray& array) {
    const int count = array.GetCount();
    return count >= 0 && WriteValue(stream, count) && WriteBytes(stream, array.GetBytes());
}

bool ReadArray(KFbxStream& stream, KFbxLayerElementArray& array) {
    int count = 0;
    if (array.GetItemSize() == 0 || !ReadCount(stream, array.GetItemSize(), count)) return false;
    // Through a buffer, so that a material array never connects half an address to its node.
    std::vector<std::byte> bytes(static_cast<std::size_t>(count) * array.GetItemSize());
    return ReadBytes(stream, bytes) && array.AssignBytes(bytes);
}

}  // namespace zntkit::content
