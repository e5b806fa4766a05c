#include "toolkit/object/property/value.h"

#include <new>
#include <type_traits>

#include "toolkit/core/exhaustion.h"
#include "toolkit/object/property/value_visit.h"

namespace zntkit {

void* KFbxValueAllocate(KFbxValueKind kind) {
    return VisitValueKind(
        kind, []<class T>(std::type_identity<T>) -> void* { return NoteIfNull(new (std::nothrow) T()); });
}

bool KFbxValueFree(KFbxValueKind kind, void* value) {
    return VisitValueKind(kind, [value]<class T>(std::type_identity<T>) {
        delete static_cast<T*>(value);
        return true;
    });
}

bool KFbxValueEqual(const void* a, const void* b, KFbxValueKind kind) {
    if (!a || !b) return false;
    return VisitValueKind(
        kind, [a, b]<class T>(std::type_identity<T>) { return LoadValue<T>(a) == LoadValue<T>(b); });
}

namespace {

template <class T>
constexpr bool kHeldInPlace = std::is_trivially_copyable_v<T> && sizeof(T) <= 8 && alignof(T) <= 8;

}  // namespace

KFbxPropertyValue::KFbxPropertyValue(KFbxValueKind kind) : kind_(kind) {
    VisitValueKind(kind, [this]<class T>(std::type_identity<T>) {
        in_place_ = kHeldInPlace<T>;
        if constexpr (kHeldInPlace<T>) {
            ::new (static_cast<void*>(storage_.bytes)) T();
        } else {
            storage_.block = new T();
        }
        return 0;
    });
}

KFbxPropertyValue::KFbxPropertyValue(const KFbxPropertyValue& other) : KFbxPropertyValue(other.kind_) {
    Set(other.GetData(), other.kind_);
}

void* KFbxPropertyValue::Release() {
    if (!in_place_) return std::exchange(storage_.block, nullptr);
    void* block = VisitValueKind(kind_, [this]<class T>(std::type_identity<T>) -> void* {
        return new T(LoadValue<T>(storage_.bytes));
    });
    in_place_ = false;
    storage_.block = nullptr;
    return block;
}

bool KFbxPropertyValue::WouldEqual(const void* source, KFbxValueKind kind,
                                   const KFbxPropertyValue& other) const {
    if (kind == kind_) return KFbxValueEqual(source, other.GetData(), kind_);
    return VisitValueKind(kind_, [&]<class T>(std::type_identity<T>) {
        // Starts from the present value, because three doubles leave a fourth as it is.
        T converted = LoadValue<T>(GetData());
        return KFbxValueConvert(&converted, kind_, source, kind) &&
               KFbxValueEqual(&converted, other.GetData(), kind_);
    });
}

bool KFbxPropertyValue::ReadsAs(const void* source, KFbxValueKind kind) const {
    return VisitValueKind(kind, [&]<class T>(std::type_identity<T>) {
        T read{};
        Get(&read, kind);
        return KFbxValueEqual(source, &read, kind);
    });
}

}  // namespace zntkit
