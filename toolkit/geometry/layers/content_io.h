#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zntkit {

class KFbxLayerElementArray;
class KFbxStream;

// Moves values through an object's content stream as they lie in memory. A run of items is a 32-bit count and
// then the items. Every function answers false for a short transfer.
namespace content {

bool WriteBytes(KFbxStream& stream, std::span<const std::byte> bytes);
bool ReadBytes(KFbxStream& stream, std::span<std::byte> bytes);
// Also false for a count that is negative or too large for an array.
bool ReadCount(KFbxStream& stream, std::size_t item_size, int& count);

bool WriteArray(KFbxStream& stream, const KFbxLayerElementArray& array);
bool ReadArray(KFbxStream& stream, KFbxLayerElementArray& array);

template <class T>
bool WriteValue(KFbxStream& stream, const T& value) {
    return WriteBytes(stream, std::as_bytes(std::span(&value, 1)));
}

template <class T>
bool ReadValue(KFbxStream& stream, T& value) {
    return ReadBytes(stream, std::as_writable_bytes(std::span(&value, 1)));
}

template <class T>
bool WriteItems(KFbxStream& stream, std::span<const T> items) {
    return WriteValue(stream, static_cast<int>(items.size())) && WriteBytes(stream, std::as_bytes(items));
}

template <class T, class Allocator>
bool ReadItems(KFbxStream& stream, std::vector<T, Allocator>& items) {
    int count = 0;
    if (!ReadCount(stream, sizeof(T), count)) return false;
    items.resize(static_cast<std::size_t>(count));
    return ReadBytes(stream, std::as_writable_bytes(std::span(items)));
}

}  // namespace content
}  // namespace zntkit
