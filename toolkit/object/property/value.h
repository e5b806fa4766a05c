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
//
// Most values that objects set are numbers, flags, enums and times, for which a block of their own would cost
// more than they hold, so values of up to eight plain bytes are held in place; the others have a block.
class KFbxPropertyValue {
public:
    explicit KFbxPropertyValue(KFbxValueKind kind);
    KFbxPropertyValue(const KFbxPropertyValue& other);
    KFbxPropertyValue(KFbxPropertyValue&& other) noexcept
        : kind_(other.kind_), in_place_(other.in_place_), storage_(other.storage_) {
        if (!in_place_) other.storage_.block = nullptr;
    }
    KFbxPropertyValue& operator=(KFbxPropertyValue other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(in_place_, other.in_place_);
        std::swap(storage_, other.storage_);
        return *this;
    }
    ~KFbxPropertyValue() {
        if (!in_place_ && storage_.block) KFbxValueFree(kind_, storage_.block);
    }

    KFbxValueKind GetKind() const { return kind_; }
    // Null for eValueUndefined. A value held in place moves with the value.
    void* GetData() { return in_place_ ? storage_.bytes : storage_.block; }
    const void* GetData() const { return in_place_ ? storage_.bytes : storage_.block; }
    // Gives the data up, in a block of its own; it goes back through KFbxValueFree.
    void* Release();

    bool Get(void* destination, KFbxValueKind kind) const {
        return KFbxValueConvert(destination, kind, GetData(), kind_);
    }
    bool Set(const void* source, KFbxValueKind kind) {
        return KFbxValueConvert(GetData(), kind_, source, kind);
    }
    // Whether Set would succeed and leave this equal to another value of the same kind.
    bool WouldEqual(const void* source, KFbxValueKind kind, const KFbxPropertyValue& other) const;
    // Whether this value, read as the source's kind, equals the source. A kind that it doesn't convert to
    // reads as that kind's zero.
    bool ReadsAs(const void* source, KFbxValueKind kind) const;

private:
    union Storage {
        void* block;
        alignas(8) unsigned char bytes[8];
    };

    KFbxValueKind kind_;
    bool in_place_ = false;
    Storage storage_{nullptr};
};

}  // namespace zntkit
