/*
 * Holds a scene's axis system twice, as six integer properties and as a remembered member, and its
 * unit only as a property. Reading goes from the properties to the member, so a value set directly
 * on a property is seen by the next GetAxisSystem. Setting goes the other way, member first and
 * properties after.
 */
#include "toolkit/scene/settings/global_settings.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxGlobalSettings::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    // The defaults are Y up, Z to the front and X as the third axis, all with sign +1: axes 1, 2
    // and 0.
    const KFbxAxisSystem& axes = KFbxAxisSystem::Predefined4;
    const PropertySetup setup(*this, force);
    setup.Declare(UpAxis, "UpAxis", DataType::kInteger, axes.up.axis);
    setup.Declare(UpAxisSign, "UpAxisSign", DataType::kInteger, axes.up.sign);
    setup.Declare(FrontAxis, "FrontAxis", DataType::kInteger, axes.front.axis);
    setup.Declare(FrontAxisSign, "FrontAxisSign", DataType::kInteger, axes.front.sign);
    setup.Declare(CoordAxis, "CoordAxis", DataType::kInteger, axes.coordinate.axis);
    setup.Declare(CoordAxisSign, "CoordAxisSign", DataType::kInteger, axes.coordinate.sign);
    setup.Declare(UnitScaleFactor, "UnitScaleFactor", DataType::kNumber, 1.0);
    return true;
}

void KFbxGlobalSettings::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    if (const auto* settings = KFbxObjectCast<KFbxGlobalSettings>(source)) {
        // Takes over the member as the source last remembered it, without refreshing it from the
        // source's properties and without writing to this object's.
        axis_system_ = settings->axis_system_;
    } else {
        // The member still has its initial value, Predefined4, and that is what gets written to
        // the properties.
        SetDefaultAxisSystemAndUnit();
    }
}

KFbxAxisSystem KFbxGlobalSettings::GetAxisSystem() const {
    RefreshAxisSystem();
    return axis_system_;
}

void KFbxGlobalSettings::SetAxisSystem(const KFbxAxisSystem& axis_system) {
    axis_system_ = axis_system;
    WriteAxisSystem();
}

// Const to its callers, yet it overwrites the mutable member, so a value remembered there but not
// written to the properties is lost.
void KFbxGlobalSettings::RefreshAxisSystem() const {
    axis_system_.up = {UpAxis.Get(), UpAxisSign.Get()};
    axis_system_.front = {FrontAxis.Get(), FrontAxisSign.Get()};
    axis_system_.coordinate = {CoordAxis.Get(), CoordAxisSign.Get()};
}

void KFbxGlobalSettings::WriteAxisSystem() {
    // A listener that reads the axis system between two of these stores would refresh the member.
    const KFbxAxisSystem axes = axis_system_;
    UpAxis.Set(axes.up.axis);
    UpAxisSign.Set(axes.up.sign);
    FrontAxis.Set(axes.front.axis);
    FrontAxisSign.Set(axes.front.sign);
    CoordAxis.Set(axes.coordinate.axis);
    CoordAxisSign.Set(axes.coordinate.sign);
}

void KFbxGlobalSettings::SetDefaultAxisSystemAndUnit() {
    WriteAxisSystem();
    SetSystemUnit(KFbxUnitScale::Centimeter);
}

void KFbxGlobalSettings::Copy(const KFbxGlobalSettings& other) {
    // Reads the other object through its properties, so changes made directly to them are copied
    // too.
    SetAxisSystem(other.GetAxisSystem());
    SetSystemUnit(other.GetSystemUnit());
}

KFbxObject* KFbxGlobalSettings::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxGlobalSettings& clone) {
        // Only a kCopy clone gets the values written explicitly; for other types this step does
        // nothing.
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

}  // namespace zntkit
