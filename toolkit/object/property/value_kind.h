#pragma once

#include <concepts>
#include <type_traits>

#include "toolkit/core/math/vector.h"

namespace zntkit {

class KFbxBlob;
class KFbxDateTime;
class KFbxDistance;
class KString;
class KTime;

// How a property value is laid out in memory.
enum KFbxValueKind : int {
    eValueUndefined,  // no value
    eValueBool,       // bool
    eValueInt,        // int
    eValueFloat,      // float
    eValueDouble,     // double
    eValueDouble2,    // KFbxDouble2
    eValueDouble3,    // KFbxDouble3
    eValueDouble4,    // KFbxDouble4
    eValueMatrix44,   // KFbxDouble44
    eValueEnum,       // int, an index into the property's enum list
    eValueString,     // KString
    eValueTime,       // KTime
    eValueReference,  // no value: the reference is a connection
    eValueBlob,       // KFbxBlob
    eValueDistance,   // KFbxDistance
    eValueDateTime,   // KFbxDateTime
};

// The kind that holds a C++ type; eValueUndefined when none does. Any enumeration of int size is an enum
// value.
template <class T>
constexpr KFbxValueKind ValueKindOf() {
    if (std::same_as<T, bool>) return eValueBool;
    if (std::same_as<T, int>) return eValueInt;
    if (std::same_as<T, float>) return eValueFloat;
    if (std::same_as<T, double>) return eValueDouble;
    if (std::same_as<T, KFbxDouble2>) return eValueDouble2;
    if (std::same_as<T, KFbxDouble3>) return eValueDouble3;
    if (std::same_as<T, KFbxDouble4>) return eValueDouble4;
    if (std::same_as<T, KFbxDouble44>) return eValueMatrix44;
    if (std::same_as<T, KString>) return eValueString;
    if (std::same_as<T, KTime>) return eValueTime;
    if (std::same_as<T, KFbxBlob>) return eValueBlob;
    if (std::same_as<T, KFbxDistance>) return eValueDistance;
    if (std::same_as<T, KFbxDateTime>) return eValueDateTime;
    if constexpr (std::is_enum_v<T>) return sizeof(T) == sizeof(int) ? eValueEnum : eValueUndefined;
    return eValueUndefined;
}

template <class T>
concept PropertyValueType = ValueKindOf<T>()
!= eValueUndefined;

}  // namespace zntkit
