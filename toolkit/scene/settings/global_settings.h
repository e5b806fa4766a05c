#pragma once

#include "toolkit/core/math/unit_scale.h"
#include "toolkit/object/object.h"
#include "toolkit/scene/settings/axis_system.h"

namespace zntkit {

// The axis system and the unit of length in which a scene's data are expressed.
class KFbxGlobalSettings : public KFbxObject {
    ZNT_OBJECT(KFbxGlobalSettings)

    TypedProperty<int> UpAxis, UpAxisSign, FrontAxis, FrontAxisSign, CoordAxis, CoordAxisSign;
    TypedProperty<double> UnitScaleFactor;  // centimetres

    // Whatever the six properties hold, valid or not.
    KFbxAxisSystem GetAxisSystem() const;
    void SetAxisSystem(const KFbxAxisSystem& axis_system);
    KFbxUnitScale GetSystemUnit() const { return KFbxUnitScale(UnitScaleFactor.Get()); }
    void SetSystemUnit(const KFbxUnitScale& unit) { UnitScaleFactor.Set(unit.GetScaleFactor()); }

    // The object remembers the axis system that was last set or read. These load it from the properties,
    // store it into them, and store it along with the centimetre.
    void RefreshAxisSystem() const;
    void WriteAxisSystem();
    void SetDefaultAxisSystemAndUnit();

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    void Copy(const KFbxGlobalSettings& other);

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

private:
    mutable KFbxAxisSystem axis_system_ = KFbxAxisSystem::Predefined4;
};

}  // namespace zntkit
