/*
 * Converts property values between kinds that are known only at run time, and writes values as
 * text. KFbxValueConvert loads the source as the C++ type of its kind, and overload resolution
 * then picks the Convert for that type. That overload looks at the destination kind and writes
 * through Target, or answers false when it has no route. Text results go through the
 * KFbxValueToText overloads, which are also open to other callers.
 */
#include <climits>
#include <new>
#include <span>

#include "toolkit/core/numbers.h"
#include "toolkit/object/property/value.h"
#include "toolkit/object/property/value_visit.h"

namespace zntkit {
namespace {

// The buffer that a conversion writes to. Every Store answers true.
struct Target {
    void* buffer;
    KFbxValueKind kind;

    template <class T>
    bool Store(const T& value) const {
        // Plain values go in as bytes, so the buffer needn't hold a real T. The number of bytes is
        // the size of T and isn't checked against the kind, so each caller has to pass a type that
        // fits the destination.
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(buffer, &value, sizeof value);
        } else {
            // This assigns to an object, so the buffer must already hold a constructed one; raw
            // memory won't do.
            As<T>() = value;
        }
        return true;
    }
    bool Store(const KString& text) const {
        As<KString>() = text;
        // A valid text whose copy is invalid means that the copy failed. It throws because false
        // would read as a pair of kinds without a conversion. A source that is itself invalid
        // passes through without an exception.
        if (text.IsValid() && !As<KString>().IsValid()) throw std::bad_alloc();
        return true;
    }
    bool StoreBlob(const void* bytes, int size) const {
        As<KFbxBlob>().Assign(bytes, size);
        return true;
    }
    template <class T>
    T& As() const {
        return *static_cast<T*>(buffer);
    }
};

// What doesn't fit, NaN included, gives the lowest int.
int Truncate(double number) {
    // The range is tested before the cast, since casting a double that doesn't fit an int is
    // undefined. 2147483647.9 passes and gives 2147483647, while 3e9 gives INT_MIN; NaN fails both
    // comparisons. The fraction is cut towards zero, so -1.5 gives -1.
    return number > INT_MIN && number < INT_MAX + 1.0 ? static_cast<int>(number) : INT_MIN;
}

// The comma depends on whether the text is empty, not on the position in the span, so repeated
// calls build one continuous list.
void AppendNumbers(KString& text, std::span<const double> numbers) {
    for (const double number : numbers) {
        if (!text.IsEmpty()) text += ',';
        text += KString(number);
    }
}

bool NumbersToText(KString& text, std::span<const double> numbers) {
    // Without the Clear, the old text would stay in front of the numbers.
    AppendNumbers(text.Clear(), numbers);
    return true;
}

// The last resort of the number, vector, matrix and time overloads. A blob receives the value's
// bytes as they lie in memory; kinds other than text and blob are refused.
template <class T>
bool ConvertToTextOrBlob(const T& value, const Target& target) {
    if (target.kind == eValueString) return KFbxValueToText(target.As<KString>(), value);
    return target.kind == eValueBlob && target.StoreBlob(&value, sizeof value);
}

// Every int and float is exact as a double, so one route serves all three.
template <class Number>
requires std::is_arithmetic_v<Number>
bool Convert(Number value, const Target& target) {
    const double number = value;
    switch (target.kind) {
        // NaN differs from 0.0, so it converts to true.
        case eValueBool: return target.Store(number != 0.0);
        case eValueInt:
        case eValueEnum: return target.Store(Truncate(number));
        case eValueFloat: return target.Store(static_cast<float>(number));
        case eValueDouble: return target.Store(number);
        // One number fills each component: 2 becomes {2, 2}. The four-component vector and the
        // matrix have no such case and are refused.
        case eValueDouble2: return target.Store(KFbxDouble2{number, number});
        case eValueDouble3: return target.Store(KFbxDouble3{number, number, number});
        // Passes the value and not the double made from it, so that an int is written by the int
        // overload and its blob has the size of an int.
        default: return ConvertToTextOrBlob(value, target);
    }
}

bool Convert(BoolByte value, const Target& target) {
    // The byte is stored unchanged, so a true given as 2 stays 2.
    if (target.kind == eValueBool) return target.Store(value);
    if (target.kind == eValueString) return target.Store(KString(value ? "true" : "false"));
    // The explicit template argument selects the arithmetic template; a plain call would pick this
    // overload again and recurse without end.
    return Convert<BoolByte>(value, target);
}

bool Convert(const KFbxDouble2& value, const Target& target) {
    if (target.kind == eValueDouble) return target.Store(value[0]);
    if (target.kind == eValueDouble2) return target.Store(value);
    return ConvertToTextOrBlob(value, target);
}

bool Convert(const KFbxDouble3& value, const Target& target) {
    if (target.kind == eValueDouble) return target.Store(value[0]);
    if (target.kind == eValueDouble3 || target.kind == eValueDouble4) return target.Store(value);
    return ConvertToTextOrBlob(value, target);
}

bool Convert(const KFbxDouble4& value, const Target& target) {
    if (target.kind == eValueDouble) return target.Store(value[0]);
    // The fourth component is dropped: {1, 2, 3, 4} becomes {1, 2, 3}.
    if (target.kind == eValueDouble3) return target.Store(KFbxDouble3{value[0], value[1], value[2]});
    if (target.kind == eValueDouble4) return target.Store(value);
    return ConvertToTextOrBlob(value, target);
}

bool Convert(const KFbxDouble44& value, const Target& target) {
    // As a single number, a matrix gives just its first element.
    if (target.kind == eValueDouble) return target.Store(value[0][0]);
    if (target.kind == eValueMatrix44) return target.Store(value);
    return ConvertToTextOrBlob(value, target);
}

// Text that doesn't start with a number still converts to an int or double, as 0 with a true
// result. For a date, the answer is that of the parser. Kinds that aren't listed, float among
// them, are refused.
bool Convert(const KString& value, const Target& target) {
    switch (target.kind) {
        case eValueBool: return target.Store(KFbxParseBool(value));
        case eValueInt:
        case eValueEnum: return target.Store(KFbxParseInt(value));
        case eValueDouble: return target.Store(KFbxParseDouble(value));
        case eValueString: return target.Store(value);
        case eValueBlob: return value.GetLength() >= 0 && target.StoreBlob(value.CStr(), value.GetLength());
        case eValueDateTime: return target.As<KFbxDateTime>().FromString(value.CStr());
        default: return false;
    }
}

bool Convert(const KTime& value, const Target& target) {
    if (target.kind == eValueDouble) return target.Store(value.GetSecondDouble());
    if (target.kind == eValueTime) return target.Store(value);
    return ConvertToTextOrBlob(value, target);
}

// The visitor is instantiated for each storage type, so a reference needs an overload too, even
// though it has nothing to convert.
bool Convert(const ReferencePlaceholder&, const Target&) {
    return false;
}

bool Convert(const KFbxBlob& value, const Target& target) {
    // A fixed marker stands for the content, which can't be read back from the text.
    if (target.kind == eValueString) return target.Store(KString("<blob>"));
    return target.kind == eValueBlob && target.Store(value);
}

// As a bare number, a distance is in inches.
bool Convert(const KFbxDistance& value, const Target& target) {
    switch (target.kind) {
        case eValueFloat:
        // Hands the inches to the arithmetic overload, which narrows them for a float. A distance
        // of 2.54 centimetres comes out as about 1.
        case eValueDouble: return Convert(value.GetValueAs(KFbxUnitScale::Inch), target);
        case eValueString: return KFbxValueToText(target.As<KString>(), value);
        case eValueDistance: return target.Store(value);
        default: return false;
    }
}

bool Convert(const KFbxDateTime& value, const Target& target) {
    if (target.kind == eValueString) return KFbxValueToText(target.As<KString>(), value);
    return target.kind == eValueDateTime && target.Store(value);
}

}  // namespace

bool KFbxValueConvert(void* destination, KFbxValueKind destination_kind, const void* source,
                      KFbxValueKind source_kind) {
    // This also covers a KFbxPropertyValue of eValueUndefined, whose data is null.
    if (!destination || !source) return false;
    return VisitValueKind(source_kind, [&]<class T>(std::type_identity<T>) {
        return Convert(LoadValue<T>(source), Target{destination, destination_kind});
    });
}

bool KFbxValueToText(KString& text, int value) {
    text = KString(value);
    return true;
}

bool KFbxValueToText(KString& text, float value) {
    return KFbxValueToText(text, static_cast<double>(value));
}

bool KFbxValueToText(KString& text, double value) {
    text = KString(value);
    return true;
}

bool KFbxValueToText(KString& text, const KFbxDouble2& value) {
    return NumbersToText(text, value);
}

bool KFbxValueToText(KString& text, const KFbxDouble3& value) {
    return NumbersToText(text, value);
}

bool KFbxValueToText(KString& text, const KFbxDouble4& value) {
    return NumbersToText(text, value);
}

bool KFbxValueToText(KString& text, const KFbxDouble44& value) {
    text.Clear();
    // Rows are appended directly, since NumbersToText would clear the text for each row and leave
    // just the last one.
    for (const KFbxDouble4& row : value)
        AppendNumbers(text, row);
    return true;
}

bool KFbxValueToText(KString& text, const KTime& value) {
    text = value.GetTimeString();
    return true;
}

// The number stays in the distance's own unit, which follows it after a space; it isn't turned
// into inches as in a conversion to a bare number.
bool KFbxValueToText(KString& text, const KFbxDistance& value) {
    text =
        KString(static_cast<double>(value.GetValue())) + ' ' + value.GetUnit().GetScaleFactorAsString(true);
    return true;
}

bool KFbxValueToText(KString& text, const KFbxDateTime& value) {
    text = value.ToString();
    return true;
}

double KFbxParseDouble(const KString& text) {
    return LeadingDouble(text);
}

int KFbxParseInt(const KString& text) {
    return LeadingInt(text);
}

// The text "1" is therefore false, although the number 1 converts to true.
bool KFbxParseBool(const KString& text) {
    return text == "true";
}

}  // namespace zntkit
