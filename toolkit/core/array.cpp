#include "toolkit/core/array.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

// Room is counted in blocks of this many items.
constexpr long long kItemsPerBlock = 4;

}  // namespace

ArrayStorage& ArrayStorage::operator=(ArrayStorage&& other) noexcept {
    ArrayStorage taken(std::move(other));
    Swap(taken);
    return *this;
}

void ArrayStorage::Swap(ArrayStorage& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
}

void ArrayStorage::FreeBlock() noexcept {
    KFree(std::exchange(items_, nullptr));
    count_ = 0;
    capacity_ = 0;
}

// Grows by doubling, unless the request itself is larger: then it gets the whole blocks it needs.
bool ArrayStorage::MakeRoom(long long count, std::size_t item_size) {
    if (count <= capacity_) return count >= 0;
    const auto max_count = static_cast<long long>(item_size == 0 ? 0 : limits::kMaxArrayBytes / item_size);
    if (count > max_count) return false;

    const long long whole_blocks = (count + kItemsPerBlock - 1) / kItemsPerBlock * kItemsPerBlock;
    const long long capacity = std::min(std::max(whole_blocks, 2LL * capacity_), max_count);
    void* items = KRealloc(items_, capacity_ * item_size, static_cast<std::size_t>(capacity) * item_size);
    if (!items) throw std::bad_alloc();
    items_ = static_cast<std::byte*>(items);
    capacity_ = static_cast<int>(capacity);
    return true;
}

void ArrayStorage::CopyFrom(const ArrayStorage& other, std::size_t item_size) {
    if (this == &other) return;
    ArrayStorage copy;
    if (!other.IsEmpty() && copy.MakeRoom(other.count_, item_size)) {
        std::memcpy(copy.items_, other.items_, other.count_ * item_size);
        copy.count_ = other.count_;
    }
    Swap(copy);
}

int ArrayStorage::InsertItem(int index, const void* item, std::size_t item_size) {
    if (index < 0) return -1;
    index = std::min(index, count_);
    const std::size_t used = count_ * item_size;
    const std::size_t place = index * item_size;

    // One of the array's own items moves with the storage, so it is tracked by its offset.
    const auto* source = static_cast<const std::byte*>(item);
    const std::less<const std::byte*> below;
    const bool is_own = !below(source, items_) && below(source, items_ + used);
    const std::size_t own_offset = is_own ? source - items_ : 0;

    if (!MakeRoom(count_ + 1LL, item_size)) return -1;
    if (place < used) std::memmove(items_ + place + item_size, items_ + place, used - place);
    if (is_own) source = items_ + own_offset + (own_offset >= place ? item_size : 0);
    std::memcpy(items_ + place, source, item_size);
    ++count_;
    return index;
}

bool ArrayStorage::RemoveItem(int index, std::size_t item_size) noexcept {
    if (!HasIndex(index)) return false;
    std::byte* place = items_ + index * item_size;
    --count_;
    std::memmove(place, place + item_size, (count_ - index) * item_size);
    return true;
}

bool ArrayStorage::Resize(long long count, std::size_t item_size) {
    if (!MakeRoom(count, item_size)) return false;
    if (count > count_) std::memset(items_ + count_ * item_size, 0, (count - count_) * item_size);
    count_ = static_cast<int>(count);
    return true;
}

int ArrayStorage::ReserveItems(int count, std::size_t item_size) {
    if (!MakeRoom(count, item_size)) return -1;
    if (count != 0) count_ = std::min(count_, count);
    return capacity_;
}

}  // namespace zntkit
