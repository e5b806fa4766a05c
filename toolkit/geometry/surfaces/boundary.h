#pragma once

#include "toolkit/geometry/geometry.h"

namespace zntkit {

class KFbxNurbsCurve;

// A closed loop of NURBS curves, which are its source objects.
class KFbxBoundary : public KFbxGeometry {
    ZNT_OBJECT(KFbxBoundary)

    // Whether the boundary opens a trim region, rather than cutting a hole into one.
    TypedProperty<bool> OuterBoundary;

    AttributeType GetAttributeType() const override { return AttributeType::kBoundary; }
    KString GetTypeName() const override { return "Boundary"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Destroys this boundary's curves and makes copies of the other's.
    KFbxBoundary& Copy(const KFbxBoundary& other);

    int GetCurveCount() const;
    // Null for an index out of range.
    KFbxNurbsCurve* GetCurve(int index) const;
    void ClearCurves();
    void CopyCurves(const KFbxBoundary& other);

protected:
    void Construct(const KFbxObject* source) override;
};

}  // namespace zntkit
