#include "toolkit/geometry/layers/element_array.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"
#include "toolkit/object/property/value.h"

namespace zntkit {
namespace {

// Indexed by value kind.
constexpr int kStrides[] = {0, 1, 4, 4, 8, 16, 24, 32, 128, 4, 24, 8, 1, 24, 24, 10};

int StrideOf(KFbxValueKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kStrides) ? kStrides[index] : 0;
}

int ItemSizeOf(KFbxValueKind kind) {
    return kind == eValueReference ? static_cast<int>(sizeof(void*)) : StrideOf(kind);
}

// Values of these kinds need a constructor, so raw bytes can't take part in a conversion.
bool NeedsConstruction(KFbxValueKind kind) {
    return kind == eValueString || kind == eValueBlob || kind == eValueDistance || kind == eValueDateTime;
}

}  // namespace

struct KFbxLayerElementArray::ConvertedCopy {
    HookPtr<std::byte> items;
    int count;
    int item_size;

    std::byte* GetItem(int index) const {
        return items.get() + static_cast<std::ptrdiff_t>(index) * item_size;
    }
};

// The copies that are out, and the item size of the last kind that a lock asked for.
struct KFbxLayerElementArray::Conversions {
    std::vector<ConvertedCopy> copies;
    int stride = 0;
};

KFbxLayerElementArray::KFbxLayerElementArray(KFbxValueKind kind)
    : storage_(KBaseArraySize{static_cast<std::size_t>(ItemSizeOf(kind))}),
      kind_(static_cast<std::uint8_t>(kind)) {
    static_assert(eValueDateTime <= UINT8_MAX);
}

KFbxLayerElementArray::~KFbxLayerElementArray() = default;

int KFbxLayerElementArray::GetStride() const {
    return conversions_ ? conversions_->stride : StrideOf(GetValueKind());
}

bool KFbxLayerElementArray::AccessModeHas(LockMode bit) const {
    return access_mode_ == bit || access_mode_ == LockMode::kReadWrite;
}

bool KFbxLayerElementArray::AcceptsKind(KFbxValueKind kind) const {
    if (kind == eValueUndefined || kind == GetValueKind()) return true;
    status_ = Status::kKindMismatch;
    return false;
}

bool KFbxLayerElementArray::AcceptsCount(int count) const {
    const std::size_t item_size = GetItemSize();
    if (count >= 0 && item_size > 0 &&
        static_cast<std::size_t>(count) <= limits::kMaxArrayBytes / item_size) {
        return true;
    }
    status_ = Status::kBadValue;
    return false;
}

// Range checks come before the lock, but must already see what a mirroring storage will show.
int KFbxLayerElementArray::RefreshedCount() const {
    if (!write_locked_) Refresh();
    return storage_.GetCount();
}

template <class Action>
bool KFbxLayerElementArray::Read(Action action) const {
    status_ = Status::kNoReadLock;
    if (ReadLock() == 0) return false;
    status_ = Status::kSuccess;
    action();
    ReadUnlock();
    return true;
}

template <class Action>
bool KFbxLayerElementArray::Write(Action action) {
    status_ = Status::kNoWriteLock;
    const bool was_locked = write_locked_;
    if (!WriteLock()) return false;
    status_ = Status::kSuccess;
    // An action that runs out of memory must not leave the lock behind.
    write_locked_ = was_locked;
    action();
    WriteUnlock();
    return true;
}

int KFbxLayerElementArray::ReadLock() const {
    if (write_locked_) return 0;
    if (AccessModeHas(LockMode::kWrite)) {
        status_ = Status::kRefusedByAccessMode;
        return 0;
    }
    Refresh();
    return ++read_locks_;
}

int KFbxLayerElementArray::ReadUnlock() const {
    if (write_locked_) return -1;
    if (AccessModeHas(LockMode::kWrite)) {
        status_ = Status::kRefusedByAccessMode;
        return -1;
    }
    if (read_locks_ == 0) return -1;
    if (--read_locks_ == 0) access_mode_ = LockMode::kNone;
    return read_locks_;
}

bool KFbxLayerElementArray::WriteLock() {
    if (read_locks_ > 0) return false;
    if (AccessModeHas(LockMode::kRead)) {
        status_ = Status::kRefusedByAccessMode;
        return false;
    }
    Refresh();
    write_locked_ = true;
    return true;
}

bool KFbxLayerElementArray::WriteLockAndZero() {
    if (!WriteLock()) return false;
    const std::span<std::byte> bytes = storage_.Bytes();
    std::fill(bytes.begin(), bytes.end(), std::byte{0});
    if (bytes.empty()) storage_.FreeBlock();
    return true;
}

void KFbxLayerElementArray::WriteUnlock() {
    if (access_mode_ != LockMode::kNone) {
        status_ = Status::kRefusedByAccessMode;
        return;
    }
    write_locked_ = false;
    Commit();
}

int KFbxLayerElementArray::GetCount() const {
    int count = -1;
    Read([&] { count = storage_.GetCount(); });
    return count;
}

bool KFbxLayerElementArray::Resize(int count) {
    return AcceptsCount(count) && Write([&] {
               storage_.SetCount(count);
               if (count == 0) storage_.Reserve(1);
           });
}

bool KFbxLayerElementArray::SetCount(int count) {
    return AcceptsCount(count) && Write([&] { storage_.SetCount(count); });
}

bool KFbxLayerElementArray::Reserve(int count) {
    return AcceptsCount(count) && Write([&] { storage_.Reserve(std::max(count, storage_.GetCount())); });
}

void KFbxLayerElementArray::Clear() {
    Write([&] { storage_.FreeBlock(); });
}

int KFbxLayerElementArray::InsertAt(int index, const void* item, KFbxValueKind kind) {
    status_ = Status::kBadValue;
    const int count = RefreshedCount();
    if (!item || index < 0 || index > count || !AcceptsCount(count + 1)) return -1;
    return AcceptsKind(kind) && Write([&] { storage_.InsertAt(index, item); }) ? index : -1;
}

int KFbxLayerElementArray::Add(const void* item, KFbxValueKind kind) {
    return InsertAt(RefreshedCount(), item, kind);
}

void KFbxLayerElementArray::SetAt(int index, const void* item, KFbxValueKind kind) {
    status_ = Status::kBadValue;
    if (!item || index < 0 || index >= RefreshedCount() || !AcceptsKind(kind)) return;
    Write([&] { std::memmove(storage_.GetAt(index), item, GetItemSize()); });
}

void KFbxLayerElementArray::SetLast(const void* item, KFbxValueKind kind) {
    SetAt(RefreshedCount() - 1, item, kind);
}

void* KFbxLayerElementArray::GetDataAt(int index, KFbxValueKind kind) {
    if (!AcceptsKind(kind) || !WriteLock()) return nullptr;
    const bool in_range = index >= 0 && index < storage_.GetCount();
    status_ = in_range ? Status::kSuccess : Status::kBadValue;
    WriteUnlock();
    return in_range ? storage_.GetAt(index) : nullptr;
}

bool KFbxLayerElementArray::GetAt(int index, void* destination) const {
    status_ = Status::kBadValue;
    if (!destination || index < 0 || index >= RefreshedCount()) return false;
    return Read([&] { std::memmove(destination, storage_.GetAt(index), GetItemSize()); });
}

bool KFbxLayerElementArray::GetLast(void* destination) const {
    return GetAt(RefreshedCount() - 1, destination);
}

int KFbxLayerElementArray::FindAfter(int start, const void* item) const {
    status_ = Status::kBadValue;
    const int count = RefreshedCount();
    if (!item || start < -1 || start >= count) return -1;
    int found = -1;
    Read([&] {
        for (int i = start + 1; i < count && found < 0; ++i) {
            if (std::memcmp(storage_.GetAt(i), item, GetItemSize()) == 0) found = i;
        }
        if (found < 0) status_ = Status::kNoReadLock;
    });
    return found;
}

bool KFbxLayerElementArray::IsEqual(const KFbxLayerElementArray& other) const {
    const int count = RefreshedCount();
    const std::size_t item_size = GetItemSize();
    if (count != other.RefreshedCount() || item_size != other.GetItemSize()) return false;
    const std::byte* mine = storage_.Bytes().data();
    const std::byte* theirs = other.storage_.Bytes().data();
    return mine && theirs && std::memcmp(mine, theirs, static_cast<std::size_t>(count) * item_size) == 0;
}

bool KFbxLayerElementArray::LockFor(LockMode mode) {
    if ((mode == LockMode::kRead && write_locked_) || (mode == LockMode::kWrite && read_locks_ > 0)) {
        status_ = Status::kOppositeLockHeld;
        return false;
    }
    switch (mode) {
        case LockMode::kRead: return ReadLock() > 0;
        case LockMode::kWrite: return WriteLockAndZero();
        case LockMode::kReadWrite: return WriteLock();
        case LockMode::kNone: break;
    }
    return true;
}

void* KFbxLayerElementArray::GetLocked(LockMode mode, KFbxValueKind kind) {
    const bool hands_out_storage =
        kind == GetValueKind() || (GetValueKind() == eValueReference && kind == eValueUndefined);
    if (!hands_out_storage) {
        if (!conversions_) conversions_ = std::make_unique<Conversions>(Conversions{{}, GetStride()});
        conversions_->copies.reserve(conversions_->copies.size() + 1);
    }
    if (!LockFor(mode)) return nullptr;
    if (void* items = hands_out_storage ? storage_.Bytes().data() : ConvertDataType(kind)) {
        access_mode_ = mode;
        return items;
    }
    if (mode == LockMode::kRead) {
        ReadUnlock();
    } else if (mode != LockMode::kNone) {
        WriteUnlock();
    }
    return nullptr;
}

void* KFbxLayerElementArray::ConvertDataType(KFbxValueKind kind) {
    const int stride = conversions_->stride = ItemSizeOf(kind);
    const int count = storage_.GetCount();
    if (count == 0 || stride == 0 || NeedsConstruction(kind) || NeedsConstruction(GetValueKind())) {
        return nullptr;
    }

    ConvertedCopy copy{nullptr, count, stride};
    copy.items.reset(static_cast<std::byte*>(
        KCallocHook(static_cast<std::size_t>(count), static_cast<std::size_t>(stride))));
    if (!copy.items) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (!KFbxValueConvert(copy.GetItem(i), kind, storage_.GetAt(i), GetValueKind())) return nullptr;
    }
    return conversions_->copies.emplace_back(std::move(copy)).items.get();
}

void KFbxLayerElementArray::Release(void** items, KFbxValueKind kind) {
    const bool was_writing = AccessModeHas(LockMode::kWrite);
    if (was_writing) {
        access_mode_ = LockMode::kNone;
        WriteUnlock();
    } else if (access_mode_ == LockMode::kRead) {
        ReadUnlock();
    }

    if (items && *items && *items != storage_.Bytes().data()) {
        std::vector<ConvertedCopy> none;
        std::vector<ConvertedCopy>& copies = conversions_ ? conversions_->copies : none;
        const auto known = std::find_if(copies.begin(), copies.end(), [&](const ConvertedCopy& copy) {
            return copy.items.get() == *items;
        });
        if (known == copies.end()) {
            status_ = Status::kUnknownPointer;
            return;
        }
        const ConvertedCopy copy = std::move(*known);
        copies.erase(known);
        if (was_writing) WriteBack(copy, kind);
    }
    if (items) *items = nullptr;
    if (conversions_) conversions_->stride = StrideOf(GetValueKind());
}

void KFbxLayerElementArray::WriteBack(const ConvertedCopy& copy, KFbxValueKind kind) {
    if (ItemSizeOf(kind) != copy.item_size || NeedsConstruction(kind) || !WriteLockAndZero()) {
        status_ = Status::kWriteBackFailed;
        return;
    }
    const int count = std::min(copy.count, storage_.GetCount());
    bool converted = true;
    for (int i = 0; i < count && converted; ++i) {
        converted = KFbxValueConvert(storage_.GetAt(i), GetValueKind(), copy.GetItem(i), kind);
    }
    status_ = converted ? Status::kSuccess : Status::kWriteBackFailed;
    WriteUnlock();
}

std::span<const std::byte> KFbxLayerElementArray::GetBytes() const {
    if (GetCount() < 0) return {};
    return storage_.Bytes();
}

std::span<std::byte> KFbxLayerElementArray::GetWritableBytes() {
    if (read_locks_ > 0 || AccessModeHas(LockMode::kRead)) {
        status_ = Status::kNoWriteLock;
        return {};
    }
    status_ = Status::kSuccess;
    Refresh();
    return storage_.Bytes();
}

bool KFbxLayerElementArray::AssignBytes(std::span<const std::byte> bytes) {
    status_ = Status::kBadValue;
    const std::size_t item_size = GetItemSize();
    if (item_size == 0 || bytes.size() % item_size != 0 || bytes.size() > limits::kMaxArrayBytes)
        return false;
    return Write([&] {
        if (bytes.empty()) return storage_.FreeBlock();
        storage_.SetCount(static_cast<int>(bytes.size() / item_size));
        std::memcpy(storage_.Bytes().data(), bytes.data(), bytes.size());
    });
}

bool KFbxLayerElementArray::CopyFrom(const KFbxLayerElementArray& other) {
    if (&other == this) return true;
    if (other.GetValueKind() != GetValueKind()) {
        status_ = Status::kKindMismatch;
        return false;
    }
    status_ = Status::kNoReadLock;
    return other.GetCount() >= 0 && AssignBytes(other.GetBytes());
}

}  // namespace zntkit
