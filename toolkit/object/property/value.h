#pragma once

#include <utility>

#include "toolkit/core/string.h"
#include "toolkit/object/property/value_kind.h"

namespace zntkit {

// A zeroed or empty value of the kind; null for eValueUndefined, an unknown kind, or when memory is short.
void* KFbxValueAllocate(KFbxValueKind kind);
// False, and nothing freed, for eValueUndefined and unknown kinds.
bool KFbxValueFree(KFbxValueKind kind, void* value);

// The destination must hold a value of its kind already. False, with the destination unchanged, when the pair
// of kinds has no conversion or a text is no date.
bool KFbxValueConvert(void* destination, KFbxValueKind destination_kind, const void* source,
                      KFbxValueKind source_kind);
// A NaN equals nothing, and kinds without a value are never equal.
bool KFbxValueEqual(const void* a, const void* b, KFbxValueKind kind);

// Numbers have six decimals and components are joined by commas. Always true.
bool KFbxValueToText(KString& text, int value);
bool KFbxValueToText(KString& text, float value);
bool KFbxValueToText(KString& text, double value);
bool KFbxValueToText(KString& text, const KFbxDouble2& value);
bool KFbxValueToText(KString& text, const KFbxDouble3& value);
bool KFbxValueToText(KString& text, const KFbxDouble4& value);
bool KFbxValueToText(KString& text, const KFbxDouble44& value);
bool KFbxValueToText(KString& text, const KTime& value);
bool KFbxValueToText(KString& text, const KFbxDistance& value);
bool KFbxValueToText(KString& text, const KFbxDateTime& value);

// The number at the start of the text, 0 when there is none.
double KFbxParseDouble(const KString& text);
int KFbxParseInt(const KString& text);
// True for "true" only.
bool KFbxParseBool(const KString& text);

// Owns one value of a kind that is known only at run time.
class KFbxPropertyValue {
public:
    explicit KFbxPropertyValue(KFbxValueKind kind);
    KFbxPropertyValue(const KFbxPropertyValue& other);
    KFbxPropertyValue(KFbxPropertyValue&& other) noexcept
        : kind_(other.kind_), data_(std::exchange(other.data_, nullptr)) {}
    KFbxPropertyValue& operator=(KFbxPropertyValue other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(data_, other.data_);
        return *this;
    }
    ~KFbxPropertyValue() {
        if (data_) KFbxValueFree(kind_, data_);
    }

    KFbxValueKind GetKind() const { return kind_; }
    // Null for eValueUndefined.
    void* GetData() { return data_; }
    const void* GetData() const { return data_; }
    // Gives the data up; it goes back through KFbxValueFree.
    void* Release() { return std::exchange(data_, nullptr); }

    bool Get(void* destination, KFbxValueKind kind) const {
        return KFbxValueConvert(destination, kind, data_, kind_);
    }
    bool Set(const void* source, KFbxValueKind kind) { return KFbxValueConvert(data_, kind_, source, kind); }
    // Whether Set would succeed and leave this equal to another value of the same kind.
    bool WouldEqual(const void* source, KFbxValueKind kind, const KFbxPropertyValue& other) const;
    // Whether this value, read as the source's kind, equals the source. A kind that it doesn't convert to
    // reads as that kind's zero.
    bool ReadsAs(const void* source, KFbxValueKind kind) const;

private:
    KFbxValueKind kind_;
    void* data_;
};

}  // namespace zntkit
