#pragma once

#include <initializer_list>
#include <span>
#include <type_traits>

#include "toolkit/object/property/property_handle.h"

namespace zntkit {

// Declares the properties of a class in its ConstructProperties, one line each:
//
//     const PropertySetup setup(*this, force);
//     setup.Declare(Position, "Position", DataType::kVector, {0, 0, -50}, PropertyFlag::kAnimatableChannel);
//     setup.Declare(NearPlane, "NearPlane", DataType::kNumber, 10).Limits(0.0001, 600000);
//     setup.Declare(Style, "Style", DataType::kEnum, SafeArea::kSquare).Items({"Round", "Square"});
//     setup.Declare(Target, "Target", DataType::kObject);
//     setup.Declare(Original, "Original", DataType::kCompound);
//     setup.Under(Original).Declare(FileName, "FileName", DataType::kString, "");
//
// A declaration finds the property or creates it, and binds the member to it. Flags, default, limits and
// items are written only to a new property, or when forced. For a property that the class template already
// has, that is one comparison of names and no allocation.
class PropertySetup {
public:
    // The rest of one declaration.
    class Declared {
    public:
        Declared(const KFbxPropertyHandle& property, bool takes_defaults)
            : property_(property), takes_defaults_(takes_defaults) {}

        const Declared& Limits(double minimum, double maximum) const;
        const Declared& Items(std::span<const char* const> items) const;
        const Declared& Items(std::initializer_list<const char*> items) const {
            return Items(std::span(items.begin(), items.size()));
        }
        const Declared& Label(const char* label) const;
        const Declared& UserTag(int tag) const;
        const Declared& Flags(PropertyFlags flags) const;

        // The default of a property that no typed member holds.
        template <PropertyValueType T>
        const Declared& Default(const T& value) const {
            if (takes_defaults_) property_.Set(&value, ValueKindOf<T>(), false);
            return *this;
        }
        const Declared& Default(const char* text) const;

        KFbxPropertyHandle GetProperty() const { return property_; }
        // True for a new property and in a forced set-up.
        bool TakesDefaults() const { return takes_defaults_; }

    private:
        KFbxPropertyHandle property_;
        bool takes_defaults_;
    };

    // Texts stay literals until a default is really stored.
    template <class T>
    using DefaultOf = std::conditional_t<std::is_same_v<T, KString>, const char*, T>;

    PropertySetup(const KFbxObject& object, bool force);
    PropertySetup(const KFbxPropertyHandle& parent, bool force) : parent_(parent), force_(force) {}

    // Declares children of another property.
    PropertySetup Under(const KFbxPropertyHandle& parent) const { return {parent, force_}; }

    template <class T>
    Declared Declare(TypedProperty<T>& member, const char* name, DataType type, const DefaultOf<T>& value,
                     PropertyFlags flags = PropertyFlag::kNone) const {
        const Declared declared = Declare(member, name, type);
        if (declared.TakesDefaults()) declared.Flags(flags).Default(value);
        return declared;
    }
    // Without a default: references, compounds, and values that start at zero.
    Declared Declare(KFbxPropertyHandle& member, const char* name, DataType type) const;
    // Without a member: a property that is only ever found by name.
    Declared Declare(const char* name, DataType type) const;

private:
    KFbxPropertyHandle parent_;
    bool force_;
};

}  // namespace zntkit
