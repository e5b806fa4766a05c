#pragma once

#include <cstdint>

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/core/string.h"
#include "toolkit/core/time.h"
#include "toolkit/object/legacy/plug.h"
#include "toolkit/object/legacy/property_type.h"

namespace zntkit {

class KDataType;

// A named, typed value of a KObject, which is the property's parent plug. KPropertyTemplate holds the value.
class KProperty : public KPlug {
public:
    enum class PropertyFlag : std::uint32_t {
        kOwned = 1,  // deleted by its object
        kUser = 2,   // never copied or cloned
        kAnimatable = 64,
        kNamedReference = 256,
    };

    ~KProperty() override;

    // A property of the type's value class, added to its owner. Null when there is no such class or no
    // memory.
    static KProperty* Create(KPropertyType type, KObject& owner, TextView name, const KDataType* data_type,
                             bool animatable, KPlug* source);
    // A property like this one in another object, without the value. Null for a user property or a matrix.
    KProperty* CloneInto(KObject* target) const;

    KPlugTypeId GetTypeId() const override { return KPlugTypeId::kProperty; }
    // A property that leaves its object also leaves that object's list.
    bool SetParent(KPlug* parent) override;
    KObject* GetOwner() const;

    const char* GetName() const { return name_.CStr(); }
    // Stores the text without its double quotes, and tells nobody.
    void SetNameText(TextView name);
    // The owner can refuse the new name.
    void SetName(TextView name, bool make_unique);
    // Trims the name and numbers it while another property of the owner has it: "Speed 1", "Speed8".
    void MakeNameUnique(KString& name) const;

    bool HasFlag(PropertyFlag flag) const { return property_flags_ & static_cast<std::uint32_t>(flag); }
    void SetFlag(PropertyFlag flag, bool on);
    bool IsOwned() const { return HasFlag(PropertyFlag::kOwned); }
    bool IsUserProperty() const { return HasFlag(PropertyFlag::kUser); }
    bool IsAnimatable() const { return HasFlag(PropertyFlag::kAnimatable); }

    KPropertyType GetTypeNumber() const { return type_; }
    void SetTypeNumber(KPropertyType type) { type_ = type; }
    // The data type given at creation, else the usual one for the type number, else null.
    const KDataType* GetDataType() const;
    static KPropertyType GetTypeNumberOfDataType(const KDataType* data_type);
    // The value classes leave this at 0.
    virtual double GetValueAsDouble() const { return 0.0; }

    double GetRangeMin() const { return range_min_; }
    double GetRangeMax() const { return range_max_; }
    void SetRange(double min, double max);

    bool IsReference() const { return type_ == KPropertyType::kReference; }
    // The property itself unless it is a reference; null for a reference that has lost its target.
    KProperty* GetReferencedProperty() { return IsReference() ? GetFirstSourceProperty() : this; }
    KProperty* GetFirstSourceProperty() const;
    int GetReferencingCount() const;
    KProperty* GetReferencingProperty(int index) const;

    // How an object's copy operations hand over the matching property. The value classes take nothing from
    // it.
    void CallSecondHook(const KProperty& other) { OnCopy(other); }
    virtual void OnCopyAlt(const KProperty& /*other*/) {}
    virtual void OnCopy(const KProperty& /*other*/) {}

protected:
    KProperty() = default;

    // Makes the property the owner's child, connects the source if there is one, and joins the owner's list.
    void Init(KObject& owner, TextView name, KPropertyType type, const KDataType* data_type, bool animatable,
              KPlug* source);

private:
    KString name_;
    const KDataType* data_type_ = nullptr;
    double range_min_ = 0.0;
    double range_max_ = 100.0;
    KPropertyType type_ = KPropertyType::kNone;
    std::uint32_t property_flags_ = 0;
};

template <class T>
inline constexpr KPropertyType kPropertyTypeOf = KPropertyType::kNone;
// clang-format off
template <> inline constexpr KPropertyType kPropertyTypeOf<int> = KPropertyType::kInteger;
template <> inline constexpr KPropertyType kPropertyTypeOf<bool> = KPropertyType::kBool;
template <> inline constexpr KPropertyType kPropertyTypeOf<double> = KPropertyType::kDouble;
template <> inline constexpr KPropertyType kPropertyTypeOf<KTime> = KPropertyType::kTime;
template <> inline constexpr KPropertyType kPropertyTypeOf<KString> = KPropertyType::kString;
template <> inline constexpr KPropertyType kPropertyTypeOf<KObject*> = KPropertyType::kObject;
template <> inline constexpr KPropertyType kPropertyTypeOf<KgeTVector> = KPropertyType::kVector;
template <> inline constexpr KPropertyType kPropertyTypeOf<KgeRGBVector> = KPropertyType::kColor;
template <> inline constexpr KPropertyType kPropertyTypeOf<KgeRGBAVector> = KPropertyType::kColorAndAlpha;
template <> inline constexpr KPropertyType kPropertyTypeOf<KProperty*> = KPropertyType::kReference;
template <> inline constexpr KPropertyType kPropertyTypeOf<KgeMatrix> = KPropertyType::kMatrix;
// clang-format on

// The owner deletes it, unless PropertyFlag::kOwned is cleared or the property is destroyed first.
template <class T>
class KPropertyTemplate : public KProperty {
    static_assert(kPropertyTypeOf<T> != KPropertyType::kNone);

public:
    KPropertyTemplate(KObject& owner, TextView name, const KDataType* data_type = nullptr,
                      bool animatable = false, KPlug* source = nullptr) {
        Init(owner, name, kPropertyTypeOf<T>, data_type, animatable, source);
    }

    const T& GetValue() const { return value_; }
    void SetValue(const T& value) { value_ = value; }

private:
    T value_{};
};

}  // namespace zntkit
