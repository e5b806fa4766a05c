#include "toolkit/object/property/property_setup.h"

#include "toolkit/object/object.h"
#include "toolkit/object/property/property_page.h"

namespace zntkit {

PropertySetup::PropertySetup(const KFbxObject& object, bool force)
    : PropertySetup(object.RootProperty, force) {}

PropertySetup::Declared PropertySetup::Declare(KFbxPropertyHandle& member, const char* name,
                                               DataType type) const {
    const Declared declared = Declare(name, type);
    member = declared.GetProperty();
    return declared;
}

PropertySetup::Declared PropertySetup::Declare(const char* name, DataType type) const {
    if (!parent_.IsValid()) return {{}, false};
    KFbxPropertyPage* page = parent_.GetPage();
    if (const int id = page->TakeNextDeclared(parent_.GetId(), name); id != kNoPropertyId)
        return {{page, id}, force_};

    bool found = false;
    const KFbxPropertyHandle property =
        KFbxPropertyHandle::Create(parent_, name, type, nullptr, true, &found);
    page->NoteDeclared(property.GetId());
    return {property, force_ || !found};
}

const PropertySetup::Declared& PropertySetup::Declared::Limits(double minimum, double maximum) const {
    if (takes_defaults_) property_.SetLimits(minimum, maximum);
    return *this;
}

const PropertySetup::Declared& PropertySetup::Declared::Items(std::span<const char* const> items) const {
    if (!takes_defaults_) return *this;
    for (const char* item : items)
        property_.AddEnumValue(item);
    return *this;
}

const PropertySetup::Declared& PropertySetup::Declared::Label(const char* label) const {
    if (takes_defaults_) property_.SetLabel(label);
    return *this;
}

const PropertySetup::Declared& PropertySetup::Declared::UserTag(int tag) const {
    if (takes_defaults_) property_.SetUserTag(tag);
    return *this;
}

const PropertySetup::Declared& PropertySetup::Declared::Flags(PropertyFlags flags) const {
    if (takes_defaults_) property_.ModifyFlag(flags, true);
    return *this;
}

const PropertySetup::Declared& PropertySetup::Declared::Default(const char* text) const {
    return takes_defaults_ ? Default(KString(text)) : *this;
}

}  // namespace zntkit
