#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "toolkit/core/array.h"
#include "toolkit/core/math/color.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/object/property/value_kind.h"

namespace zntkit {

class KFbxSurfaceMaterial;

// What the last operation on an array left behind.
enum class KFbxLayerElementArrayStatus : std::uint8_t {
    kSuccess = 0,
    kKindMismatch = 1,
    kWriteBackFailed = 2,
    kBadValue = 3,  // No storage, a null item, or an index or count out of range.
    kOppositeLockHeld = 4,
    kNoWriteLock = 5,
    kNoReadLock = 6,
    kUnknownPointer = 7,
    kRefusedByAccessMode = 8,
};

enum class KFbxLayerElementArrayLockMode : std::uint8_t { kNone = 0, kRead = 1, kWrite = 2, kReadWrite = 3 };

// Items of one value kind, held as raw bytes. Every operation leaves a status. The locks only record access,
// they don't block: an array belongs to one thread at a time.
class KFbxLayerElementArray {
public:
    using Status = KFbxLayerElementArrayStatus;
    using LockMode = KFbxLayerElementArrayLockMode;

    explicit KFbxLayerElementArray(KFbxValueKind kind);
    KFbxLayerElementArray(const KFbxLayerElementArray&) = delete;
    KFbxLayerElementArray& operator=(const KFbxLayerElementArray&) = delete;
    virtual ~KFbxLayerElementArray();

    KFbxValueKind GetValueKind() const { return static_cast<KFbxValueKind>(kind_); }
    Status GetStatus() const { return status_; }
    std::size_t GetItemSize() const { return storage_.GetItemSize(); }
    // The item size of the converted copy that is out, else of the array's kind (1 for references).
    int GetStride() const;

    // -1 while the array is locked for writing.
    int GetCount() const;

    // New items are zero. A negative or overflowing count answers false and changes nothing.
    // Resize also makes sure that storage exists, even for no items.
    bool Resize(int count);
    bool SetCount(int count);
    bool Reserve(int count);
    void Clear();

    // `kind` is the array's own or eValueUndefined. InsertAt and Add answer the item's index, or -1.
    int InsertAt(int index, const void* item, KFbxValueKind kind);
    int Add(const void* item, KFbxValueKind kind);
    void SetAt(int index, const void* item, KFbxValueKind kind);
    void SetLast(const void* item, KFbxValueKind kind);
    // The item's address, handed out without a lock; null on failure.
    void* GetDataAt(int index, KFbxValueKind kind);

    // On failure the destination is left untouched.
    bool GetAt(int index, void* destination) const;
    bool GetLast(void* destination) const;

    // Items are compared byte for byte; -1 when none is equal.
    int Find(const void* item) const { return FindAfter(-1, item); }
    int FindAfter(int start, const void* item) const;
    // An array without storage is equal to nothing.
    bool IsEqual(const KFbxLayerElementArray& other) const;

    // Answer the read locks now held; a refusal is 0 from ReadLock and -1 from ReadUnlock.
    int ReadLock() const;
    int ReadUnlock() const;
    // Write locks aren't counted: the first unlock drops them all.
    bool WriteLock();
    bool WriteLockAndZero();
    void WriteUnlock();

    // Locks the array and answers its first item, or that of a copy converted to `kind`; null on failure,
    // with no lock left. Locking for writing alone zeroes the items. Hand the pointer back to Release, which
    // stores a copy that was open for writing and nulls the pointer.
    void* GetLocked(LockMode mode, KFbxValueKind kind);
    void Release(void** items, KFbxValueKind kind);

    // The stored bytes; empty while the array is locked for writing. Valid until the count changes.
    std::span<const std::byte> GetBytes() const;
    // Replaces all items. `bytes` holds whole items and lies outside this array.
    bool AssignBytes(std::span<const std::byte> bytes);
    // Replaces all items by those of another array of the same kind.
    bool CopyFrom(const KFbxLayerElementArray& other);

protected:
    // A subclass may mirror something else in the items through these two hooks. Refresh runs before any
    // lock is taken, also on reads, which is why the items can change under a const array.
    virtual void Refresh() const {}
    // Runs whenever the write lock is dropped.
    virtual void Commit() {}
    KBaseArray<KBaseArraySize>& GetStorage() const { return storage_; }

    // Empty while the array is locked for reading.
    std::span<std::byte> GetWritableBytes();

private:
    struct ConvertedCopy;
    struct Conversions;

    bool AccessModeHas(LockMode bit) const;
    bool AcceptsKind(KFbxValueKind kind) const;
    bool AcceptsCount(int count) const;
    int RefreshedCount() const;
    bool LockFor(LockMode mode);
    void* ConvertDataType(KFbxValueKind kind);
    void WriteBack(const ConvertedCopy& copy, KFbxValueKind kind);
    template <class Action>
    bool Read(Action action) const;
    template <class Action>
    bool Write(Action action);

    // Mutable for the mirrors that Refresh fills in.
    mutable KBaseArray<KBaseArraySize> storage_;
    // Made by the first lock that asks for another kind; few arrays ever see one.
    std::unique_ptr<Conversions> conversions_;
    mutable int read_locks_ = 0;
    // Every value kind fits a byte; together with the small members below this keeps arrays, of which every
    // element has one or two, at three words past the storage.
    std::uint8_t kind_;
    mutable Status status_ = Status::kSuccess;
    mutable LockMode access_mode_ = LockMode::kNone;
    bool write_locked_ = false;
};

// The value kind under which items of type T are stored.
template <class T>
constexpr KFbxValueKind LayerItemKind() {
    if constexpr (std::is_pointer_v<T>) {
        return eValueReference;
    } else if constexpr (std::is_same_v<T, bool>) {
        return eValueBool;
    } else if constexpr (std::is_same_v<T, int>) {
        return eValueInt;
    } else if constexpr (std::is_same_v<T, float>) {
        return eValueFloat;
    } else if constexpr (std::is_same_v<T, double>) {
        return eValueDouble;
    } else if constexpr (std::is_same_v<T, KFbxVector2>) {
        return eValueDouble2;
    } else {
        static_assert(std::is_same_v<T, KFbxVector4> || std::is_same_v<T, KFbxColor>);
        return eValueDouble4;
    }
}

template <class T>
class KFbxLayerElementArrayTemplate : public KFbxLayerElementArray {
    static_assert(std::is_trivially_copyable_v<T>);
    using Base = KFbxLayerElementArray;

public:
    static constexpr KFbxValueKind kKind = LayerItemKind<T>();

    KFbxLayerElementArrayTemplate() : Base(kKind) {}
    KFbxLayerElementArrayTemplate& operator=(const KFbxLayerElementArrayTemplate& other) {
        CopyFrom(other);
        return *this;
    }

    int InsertAt(int index, T item) { return Base::InsertAt(index, &item, kKind); }
    int Add(T item) { return Base::Add(&item, kKind); }
    void SetAt(int index, T item) { Base::SetAt(index, &item, kKind); }
    void SetLast(T item) { Base::SetLast(&item, kKind); }
    int Find(T item) const { return Base::Find(&item); }
    int FindAfter(int start, T item) const { return Base::FindAfter(start, &item); }

    // On failure: zero, null, or white for colours.
    T GetAt(int index) const {
        T item{};
        Base::GetAt(index, &item);
        return item;
    }
    T GetLast() const {
        T item{};
        Base::GetLast(&item);
        return item;
    }

    // All items at once, valid until the count changes; empty while the opposite lock is held. To fill an
    // array, Resize it and write through EditItems. Materials have no writable view, since storing one must
    // connect it to a node.
    std::span<const T> GetItems() const {
        const std::span<const std::byte> bytes = GetBytes();
        return {reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T)};
    }
    std::span<T> EditItems() requires(!std::is_same_v<T, KFbxSurfaceMaterial*>) {
        const std::span<std::byte> bytes = GetWritableBytes();
        return {reinterpret_cast<T*>(bytes.data()), bytes.size() / sizeof(T)};
    }
    bool Assign(std::span<const T> items) { return AssignBytes(std::as_bytes(items)); }
};

}  // namespace zntkit
