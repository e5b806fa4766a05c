/*
 * Turns a property value whose kind is known only at run time into the number, truth value, vector
 * or text that an operator's function works with. Most readings go through one conversion to
 * double; each function first picks out the kinds it treats differently, such as distances,
 * strings or vectors, and leaves the rest to that conversion.
 */
#include "toolkit/geometry/binding/binding_operand.h"

#include "toolkit/core/numbers.h"
#include "toolkit/object/property/distance.h"

namespace zntkit {
namespace {

// The cast is unchecked, so the value's kind must have been tested first: a T that doesn't fit it
// would misread the stored bytes.
template <class T>
const T& As(const KFbxPropertyValue& value) {
    return *static_cast<const T*>(value.GetData());
}

double ToScalar(const KFbxPropertyValue& value) {
    switch (value.GetKind()) {
        case eValueBool: return As<bool>(value);
        case eValueInt:
        case eValueEnum: return As<int>(value);
        case eValueFloat: return As<float>(value);
        case eValueDouble: return As<double>(value);
        default: return 0.0;
    }
}

}  // namespace

float KFbxBindingValueToFloat(const KFbxPropertyValue& value) {
    if (value.GetKind() == eValueDistance) return KFbxBindingValueToLength(value, KFbxUnitScale::Inch);
    return static_cast<float>(ToScalar(value));
}

float KFbxBindingValueToLength(const KFbxPropertyValue& value, const KFbxUnitScale& unit) {
    return value.GetKind() == eValueDistance ? As<KFbxDistance>(value).GetValueAs(unit) : 0.0f;
}

int KFbxBindingValueToInt(const KFbxPropertyValue& value) {
    if (value.GetKind() == eValueString) return KFbxParseInt(As<KString>(value));
    // The double may lie outside int's range, where a plain cast would be undefined behaviour.
    return SaturatingCast<int>(ToScalar(value));
}

bool KFbxBindingValueToBool(const KFbxPropertyValue& value) {
    if (value.GetKind() == eValueString) return KFbxParseBool(As<KString>(value));
    // Compares as double, so 0.25 is true; a detour through int would make it false.
    return ToScalar(value) != 0.0;
}

KFbxDouble3 KFbxBindingValueToVector3(const KFbxPropertyValue& value) {
    if (value.GetKind() == eValueDouble3) return As<KFbxDouble3>(value);
    if (value.GetKind() == eValueDouble4) {
        const KFbxDouble4& vector = As<KFbxDouble4>(value);
        return {vector[0], vector[1], vector[2]};
    }
    const double number = ToScalar(value);
    return {number, number, number};
}

KString KFbxBindingValueToText(const KFbxPropertyValue& value) {
    KString text;
    value.Get(&text, eValueString);
    return text;
}

}  // namespace zntkit
