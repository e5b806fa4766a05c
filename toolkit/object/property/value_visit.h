#pragma once

#include <cstring>
#include <type_traits>

#include "toolkit/core/string.h"
#include "toolkit/core/time.h"
#include "toolkit/object/property/blob.h"
#include "toolkit/object/property/date_time.h"
#include "toolkit/object/property/distance.h"
#include "toolkit/object/property/value_kind.h"

namespace zntkit {

// Callers may hand in any non-zero byte as true, which a bool can't hold.
using BoolByte = unsigned char;

// Stands in for the value that a reference doesn't have.
struct ReferencePlaceholder {
    bool operator==(const ReferencePlaceholder&) const { return false; }
};

// Calls `visit` with the std::type_identity of the type that stores a kind. For eValueUndefined and unknown
// kinds, answers a zero of its result type instead.
template <class Visitor>
auto VisitValueKind(KFbxValueKind kind, Visitor visit) -> decltype(visit(std::type_identity<int>())) {
    switch (kind) {
        case eValueBool: return visit(std::type_identity<BoolByte>());
        case eValueInt:
        case eValueEnum: return visit(std::type_identity<int>());
        case eValueFloat: return visit(std::type_identity<float>());
        case eValueDouble: return visit(std::type_identity<double>());
        case eValueDouble2: return visit(std::type_identity<KFbxDouble2>());
        case eValueDouble3: return visit(std::type_identity<KFbxDouble3>());
        case eValueDouble4: return visit(std::type_identity<KFbxDouble4>());
        case eValueMatrix44: return visit(std::type_identity<KFbxDouble44>());
        case eValueString: return visit(std::type_identity<KString>());
        case eValueTime: return visit(std::type_identity<KTime>());
        case eValueReference: return visit(std::type_identity<ReferencePlaceholder>());
        case eValueBlob: return visit(std::type_identity<KFbxBlob>());
        case eValueDistance: return visit(std::type_identity<KFbxDistance>());
        case eValueDateTime: return visit(std::type_identity<KFbxDateTime>());
        default: return {};
    }
}

// The value in a caller's buffer. Plain values are copied out as bytes, since the buffer may really be an
// enumeration, an array of doubles or a vector class.
template <class T>
decltype(auto) LoadValue(const void* buffer) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        T value;
        std::memcpy(static_cast<void*>(&value), buffer, sizeof value);
        return T(value);
    } else {
        return *static_cast<const T*>(buffer);
    }
}

}  // namespace zntkit
