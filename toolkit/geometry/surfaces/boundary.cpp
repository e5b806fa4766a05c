/*
 * Manages the curves of a boundary, which are held as source connections and not in a member, so
 * that counting, fetching, clearing and copying all work on those connections.
 */
#include "toolkit/geometry/surfaces/boundary.h"

#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {

void KFbxBoundary::Construct(const KFbxObject* source) {
    KFbxGeometry::Construct(source);
    PropertySetup(*this, false).Declare(OuterBoundary, "OuterBoundary", DataType::kBool);
}

KFbxObject* KFbxBoundary::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxBoundary& clone) { clone.Copy(*this); });
}

KFbxBoundary& KFbxBoundary::Copy(const KFbxBoundary& other) {
    if (&other == this) return *this;
    // A curve that the two share is still to be copied.
    for (const KFbxNurbsCurve* curve : other.Sources<KFbxNurbsCurve>())
        DisconnectSrcObject(curve);
    // Must follow the disconnecting above, or the shared curves would be destroyed before
    // CopyCurves reads them.
    ClearCurves();
    CopyCurves(other);
    KFbxGeometry::Copy(other);
    return *this;
}

int KFbxBoundary::GetCurveCount() const {
    return GetSrcCount<KFbxNurbsCurve>();
}

KFbxNurbsCurve* KFbxBoundary::GetCurve(int index) const {
    return GetSrc<KFbxNurbsCurve>(index);
}

void KFbxBoundary::ClearCurves() {
    // Runs backwards so that a curve dropping out doesn't shift the ones still to be visited.
    for (int index = GetCurveCount() - 1; index >= 0; --index) {
        if (KFbxNurbsCurve* curve = GetCurve(index)) curve->Destroy();
    }
}

void KFbxBoundary::CopyCurves(const KFbxBoundary& other) {
    // Read once, so the loop ends even if a boundary's curves are copied into itself.
    const int count = other.GetCurveCount();
    for (int index = 0; index < count; ++index)
        other.GetCurve(index)->Clone(this, CloneType::kCopy);
}

}  // namespace zntkit
