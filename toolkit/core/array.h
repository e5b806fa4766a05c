#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

// Growable arrays of plain items, which are moved as bytes and never constructed or destroyed.
//
// Items that appear without a value are zero bytes. A negative request, or one past limits::kMaxArrayBytes,
// answers false or -1; running out of memory throws std::bad_alloc. Either way the array stays as it was.
namespace zntkit {

// What all arrays share, whatever their items.
class ArrayStorage {
public:
    int GetCount() const { return count_; }
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }
    bool HasIndex(int index) const { return index >= 0 && index < count_; }
    // Empties the array and gives its storage back.
    void FreeBlock() noexcept;

protected:
    ArrayStorage() = default;
    ArrayStorage(ArrayStorage&& other) noexcept { Swap(other); }
    ArrayStorage& operator=(ArrayStorage&& other) noexcept;
    ~ArrayStorage() { FreeBlock(); }

    void CopyFrom(const ArrayStorage& other, std::size_t item_size);
    int InsertItem(int index, const void* item, std::size_t item_size);
    bool RemoveItem(int index, std::size_t item_size) noexcept;
    bool Resize(long long count, std::size_t item_size);
    int ReserveItems(int count, std::size_t item_size);
    void* Items() const { return items_; }

private:
    void Swap(ArrayStorage& other) noexcept;
    bool MakeRoom(long long count, std::size_t item_size);

    std::byte* items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};

template <class T>
class KBaseArray : public ArrayStorage {
    static_assert(std::is_trivially_destructible_v<T>, "items are moved as bytes");

public:
    KBaseArray() = default;
    KBaseArray(const KBaseArray& other) : ArrayStorage() { CopyFrom(other, sizeof(T)); }
    KBaseArray(KBaseArray&&) noexcept = default;
    KBaseArray& operator=(const KBaseArray& other) {
        CopyFrom(other, sizeof(T));
        return *this;
    }
    KBaseArray& operator=(KBaseArray&&) noexcept = default;

    // The index must be in range.
    T& GetAt(int index) {
        assert(HasIndex(index));
        return begin()[index];
    }
    const T& GetAt(int index) const {
        assert(HasIndex(index));
        return begin()[index];
    }
    T& operator[](int index) { return GetAt(index); }
    const T& operator[](int index) const { return GetAt(index); }

    T* begin() { return static_cast<T*>(Items()); }
    T* end() { return begin() + GetCount(); }
    const T* begin() const { return static_cast<const T*>(Items()); }
    const T* end() const { return begin() + GetCount(); }
    std::span<T> Span() { return {begin(), end()}; }
    std::span<const T> Span() const { return {begin(), end()}; }

    // Answer the index used; one above the count appends.
    int InsertAt(int index, T item) { return InsertItem(index, &item, sizeof(T)); }
    int Append(T item) { return InsertItem(GetCount(), &item, sizeof(T)); }

    bool AddZeroed(int count) { return count >= 0 && Resize(0LL + GetCount() + count, sizeof(T)); }
    bool SetCount(int count) { return Resize(count, sizeof(T)); }
    // Answers the capacity. A count other than 0 that is below the present one drops the items beyond it.
    int Reserve(int count) { return ReserveItems(count, sizeof(T)); }

    // Answers the removed item, or T{} for an index out of range.
    T RemoveAt(int index) {
        if (!HasIndex(index)) return T{};
        const T item = GetAt(index);
        RemoveItem(index, sizeof(T));
        return item;
    }

    // The index of the first equal item, or -1.
    int Find(const T& item) const {
        for (int index = 0; index < GetCount(); ++index) {
            if (begin()[index] == item) return index;
        }
        return -1;
    }

    // For pointers to what the array owns: deletes from the last to the first.
    void DeleteObjectsAndFree() {
        for (int index = GetCount(); index-- > 0;)
            delete std::exchange(GetAt(index), nullptr);
        FreeBlock();
    }
};

// An item size that is known only at run time.
struct KBaseArraySize {
    std::size_t bytes = 1;
};

template <>
class KBaseArray<KBaseArraySize> : public ArrayStorage {
public:
    explicit KBaseArray(KBaseArraySize item_size) : item_size_(item_size.bytes) {}
    KBaseArray(const KBaseArray& other) : ArrayStorage() { *this = other; }
    KBaseArray(KBaseArray&&) noexcept = default;
    KBaseArray& operator=(const KBaseArray& other) {
        CopyFrom(other, other.item_size_);
        item_size_ = other.item_size_;
        return *this;
    }
    KBaseArray& operator=(KBaseArray&&) noexcept = default;

    std::size_t GetItemSize() const { return item_size_; }
    std::span<std::byte> Bytes() { return {static_cast<std::byte*>(Items()), GetCount() * item_size_}; }
    std::span<const std::byte> Bytes() const {
        return {static_cast<std::byte*>(Items()), GetCount() * item_size_};
    }
    // Null for an index out of range.
    void* GetAt(int index) { return HasIndex(index) ? Bytes().data() + index * item_size_ : nullptr; }
    const void* GetAt(int index) const {
        return HasIndex(index) ? Bytes().data() + index * item_size_ : nullptr;
    }

    // `item` may point into this array.
    int InsertAt(int index, const void* item) { return InsertItem(index, item, item_size_); }
    int Append(const void* item) { return InsertItem(GetCount(), item, item_size_); }
    bool AddZeroed(int count) { return count >= 0 && Resize(0LL + GetCount() + count, item_size_); }
    bool SetCount(int count) { return Resize(count, item_size_); }
    int Reserve(int count) { return ReserveItems(count, item_size_); }
    bool RemoveAt(int index) { return RemoveItem(index, item_size_); }

private:
    std::size_t item_size_ = 1;
};

// KPointerArray<KFbxNode*>. Copies share the objects.
template <class Pointer>
class KPointerArray : public KBaseArray<Pointer> {
    static_assert(std::is_pointer_v<Pointer>);

public:
    Pointer GetAtOrNull(int index) const { return this->HasIndex(index) ? this->GetAt(index) : nullptr; }
    // Removes the first occurrence; false when there is none.
    bool RemovePointer(Pointer pointer) { return this->RemoveItem(this->Find(pointer), sizeof(Pointer)); }
};

}  // namespace zntkit
