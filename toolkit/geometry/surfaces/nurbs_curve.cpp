/*
 * Sizes a curve's knot vector from its point count, order and type, and copies, clears and
 * examines curves.
 */
#include "toolkit/geometry/surfaces/nurbs_curve.h"

#include <algorithm>
#include <cmath>

#include "toolkit/geometry/surfaces/knots.h"

namespace zntkit {
namespace {

// A cast would go wrong: 0 is open for a curve but periodic for a surface.
KFbxNurbType ToSurfaceType(KFbxNurbsCurveType type) {
    if (type == KFbxNurbsCurveType::kPeriodic) return KFbxNurbType::kPeriodic;
    return type == KFbxNurbsCurveType::kClosed ? KFbxNurbType::kClosed : KFbxNurbType::kOpen;
}

}  // namespace

KFbxObject* KFbxNurbsCurve::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxNurbsCurve& clone) { clone.Copy(*this); });
}

KFbxNurbsCurve& KFbxNurbsCurve::Copy(const KFbxNurbsCurve& other) {
    knots_ = other.knots_;
    type_ = other.type_;
    order_ = other.order_;
    dimension_ = other.dimension_;
    KFbxGeometry::Copy(other);
    return *this;
}

// Control points, dimension and rational flag stay.
void KFbxNurbsCurve::Clear() {
    knots_.clear();
    type_ = KFbxNurbsCurveType::kOpen;
    order_ = kNoOrder;
}

bool KFbxNurbsCurve::InitControlPoints(int count, KFbxNurbsCurveType type) {
    // Built aside and moved in only once the points exist, so a failure changes nothing. With 4
    // points of order 4, an open curve gets 8 knots, a closed one 9 and a periodic one 11.
    auto knots = MakeKnotVector(count, order_, ToSurfaceType(type));
    if (!knots || !InitControlPoints(count)) return false;
    knots_ = std::move(*knots);
    type_ = type;
    return true;
}

int KFbxNurbsCurve::GetKnotCount() const {
    return CountKnots(GetControlPointsCount(), order_, ToSurfaceType(type_));
}

bool KFbxNurbsCurve::IsRational() const {
    const std::span<const KFbxVector4> points = ControlPoints();
    // A curve without points isn't rational.
    return std::any_of(points.begin(), points.end(),
                       [](const KFbxVector4& point) { return std::fabs(point.w - 1.0) > kMathTolerance; });
}

}  // namespace zntkit
