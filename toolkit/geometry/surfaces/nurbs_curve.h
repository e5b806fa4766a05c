#pragma once

#include <span>
#include <vector>

#include "toolkit/geometry/geometry.h"

namespace zntkit {

// The codes are not those of KFbxNurbType. Any other value counts as open.
enum class KFbxNurbsCurveType { kOpen = 0, kClosed = 1, kPeriodic = 2 };

// The w of a control point is its weight. A curve of dimension 2 lies in the parameter space of a surface.
class KFbxNurbsCurve : public KFbxGeometry {
    ZNT_OBJECT(KFbxNurbsCurve)

    static constexpr int kNoOrder = -1;

    AttributeType GetAttributeType() const override { return AttributeType::kNurbsCurve; }
    KString GetTypeName() const override { return "NurbsCurve"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Takes all but the rational flag.
    KFbxNurbsCurve& Copy(const KFbxNurbsCurve& other);
    // Forgets the knots, the type and the order.
    void Clear();

    // Set it before the points, which size the knot vector from it.
    void SetOrder(int order) { order_ = order; }
    int GetOrder() const { return order_; }
    void SetDimension(int dimension) { dimension_ = dimension; }
    int GetDimension() const { return dimension_; }

    using KFbxGeometry::InitControlPoints;
    // Makes zero points, and zero knots for the caller to write. False, with nothing changed, when a count is
    // negative or too large.
    bool InitControlPoints(int count, KFbxNurbsCurveType type);
    KFbxNurbsCurveType GetType() const { return type_; }

    // What the present count, order and type call for. The vector has that size as of InitControlPoints.
    int GetKnotCount() const;
    std::span<double> GetKnotVector() { return knots_; }
    std::span<const double> GetKnotVector() const { return knots_; }

    // Whether some weight isn't 1.
    bool IsRational() const;
    // What the file claims. Only recorded.
    void SetRationalFlag(bool rational) { rational_flag_ = rational; }
    bool GetRationalFlag() const { return rational_flag_; }

private:
    std::vector<double> knots_;
    KFbxNurbsCurveType type_ = KFbxNurbsCurveType::kOpen;
    int order_ = kNoOrder;
    int dimension_ = 3;
    bool rational_flag_ = true;
};

}  // namespace zntkit
