#include "toolkit/object/property/value.h"

#include <new>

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

KFbxPropertyValue::KFbxPropertyValue(KFbxValueKind kind)
    : kind_(kind),
      data_(VisitValueKind(kind, []<class T>(std::type_identity<T>) -> void* { return new T(); })) {}

KFbxPropertyValue::KFbxPropertyValue(const KFbxPropertyValue& other) : KFbxPropertyValue(other.kind_) {
    Set(other.data_, other.kind_);
}

bool KFbxPropertyValue::WouldEqual(const void* source, KFbxValueKind kind,
                                   const KFbxPropertyValue& other) const {
    if (kind == kind_) return KFbxValueEqual(source, other.data_, kind_);
    return VisitValueKind(kind_, [&]<class T>(std::type_identity<T>) {
        // Starts from the present value, because three doubles leave a fourth as it is.
        T converted = LoadValue<T>(data_);
        return KFbxValueConvert(&converted, kind_, source, kind) &&
               KFbxValueEqual(&converted, other.data_, kind_);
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
