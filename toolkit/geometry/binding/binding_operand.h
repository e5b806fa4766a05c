// How the functions of binding operators read their inputs. A value of a kind that has no such reading gives
// 0, false or "".
#pragma once

#include "toolkit/core/math/unit_scale.h"
#include "toolkit/object/property/value.h"

namespace zntkit {

// A distance counts in inches; a text is not parsed.
float KFbxBindingValueToFloat(const KFbxPropertyValue& value);
// For distances only.
float KFbxBindingValueToLength(const KFbxPropertyValue& value, const KFbxUnitScale& unit);
// Truncates toward zero, and parses a text.
int KFbxBindingValueToInt(const KFbxPropertyValue& value);
// Of texts, only "true" is true.
bool KFbxBindingValueToBool(const KFbxPropertyValue& value);
// A number fills all three components.
KFbxDouble3 KFbxBindingValueToVector3(const KFbxPropertyValue& value);
KString KFbxBindingValueToText(const KFbxPropertyValue& value);

}  // namespace zntkit
