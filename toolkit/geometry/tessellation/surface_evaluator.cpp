/*
 * Samples a surface that is the product of a U and a V basis, and fills points_ and normals_.
 * ComputeSamples lists, for each parameter of a direction, the control point lines that matter
 * with their values and slopes; the lists are cached until Edit clears them. Evaluate combines
 * each U sample with each V sample, then replaces the normals along collapsed edges, and can
 * record the same products as links from control points to surface points. A derived class that
 * overrides CountIntervals and ComputeSamples must keep the two in agreement.
 */
#include "toolkit/geometry/tessellation/surface_evaluator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/weighted_link_table.h"

namespace zntkit {
namespace {

using BasisMatrix = KFBXSurfaceEvaluator::BasisMatrix;

constexpr double kCollapseTolerance = 1e-8;

// At t = 0 only the second function is 1 and at t = 1 only the third, whatever the tension, so the
// curve passes through the two middle points of a span. A tension of 1 gives s = 0.5, the
// Catmull-Rom basis.
constexpr BasisMatrix MakeCardinalMatrix(double tension) {
    const double s = tension / 2;
    return {{{-s, 2 * s, -s, 0}, {2 - s, s - 3, 0, 1}, {s - 2, 3 - 2 * s, s, 0}, {s, -s, 0, 0}}};
}

struct PatchBasis {
    int order;
    // How many control points lie between the starts of two spans. Order 4 with a step of 3 makes
    // neighbouring spans share one point.
    int span_step;
    // One row for each control point of a span, holding the factors of t cubed, t squared, t and
    // 1. Lower orders leave the high powers at zero and the last rows unused.
    BasisMatrix matrix;
};

// By KFbxPatchType.
constexpr PatchBasis kPatchBases[] = {
    {4, 3, {{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}}},
    {3, 2, {{{0, 1, -2, 1}, {0, -2, 2, 0}, {0, 1, 0, 0}, {}}}},
    {4, 1, MakeCardinalMatrix(1.0)},
    {4,
     1,
     {{{-1.0 / 6, 0.5, -0.5, 1.0 / 6},
       {0.5, -1, 0, 2.0 / 3},
       {-0.5, 0.5, 0.5, 1.0 / 6},
       {1.0 / 6, 0, 0, 0}}}},
    {2, 1, {{{0, 0, -1, 1}, {0, 0, 1, 0}, {}, {}}}},
};

// The w already in the target stays as it is.
void StoreXYZ(KFbxVector4& target, const KFbxVector4& value) {
    target.Set(value.x, value.y, value.z, target.w);
}

}  // namespace

std::unique_ptr<KFBXSurfaceEvaluator> CreatePatchEvaluator(KFbxPatchType u_type, KFbxPatchType v_type) {
    auto evaluator = std::make_unique<KFBXSurfaceEvaluator>();
    evaluator->SetUBasis(u_type);
    evaluator->SetVBasis(v_type);
    return evaluator;
}

// Changes to what the samples depend on have to go through here: Evaluate computes a list again
// only when it finds it empty.
KFBXSurfaceEvaluator::Direction& KFBXSurfaceEvaluator::Edit(Axis axis) {
    samples_[axis].clear();
    return directions_[axis];
}

void KFBXSurfaceEvaluator::SetBasis(Direction& direction, KFbxPatchType type) {
    // An unknown type leaves the direction as it was.
    if (!IsValidIndex(static_cast<int>(type), std::size(kPatchBases))) return;
    const PatchBasis& basis = kPatchBases[static_cast<int>(type)];
    direction.matrix = basis.matrix;
    direction.order = basis.order;
    direction.span_step = basis.span_step;
    // A step set earlier is lost here, so a caller's own step has to follow the basis.
    direction.step = kDefaultStep;
}

// Makes the direction cardinal whatever its basis was but, unlike SetBasis, keeps the step.
void KFBXSurfaceEvaluator::SetTension(Direction& direction, double tension) {
    direction.matrix = MakeCardinalMatrix(tension);
    direction.order = kMaxOrder;
    direction.span_step = 1;
}

void KFBXSurfaceEvaluator::SetControlPoints(std::span<const KFbxVector4> points, int u_count, int v_count) {
    control_points_ = points;
    // The samples depend on the counts and not on the points, so moving points in a grid of the
    // same size keeps the cache.
    if (u_count != directions_[kU].control_point_count) Edit(kU).control_point_count = u_count;
    if (v_count != directions_[kV].control_point_count) Edit(kV).control_point_count = v_count;
}

int KFBXSurfaceEvaluator::GetControlPointCount() const {
    // A product too large for an int becomes the largest int, not a small or negative number that
    // the size checks would let through.
    return SaturatingCast<int>(std::int64_t{directions_[kU].control_point_count} *
                               directions_[kV].control_point_count);
}

bool KFBXSurfaceEvaluator::HasControlPoints() const {
    return directions_[kU].control_point_count >= kMinOrder &&
           directions_[kV].control_point_count >= kMinOrder &&
           std::ssize(control_points_) >= GetControlPointCount();
}

bool KFBXSurfaceEvaluator::CanEvaluate() const {
    return HasControlPoints() && GetUPointCount() > 0 && GetVPointCount() > 0;
}

int KFBXSurfaceEvaluator::CountSamples(Axis axis) const {
    const Direction& direction = directions_[axis];
    if (direction.step < 1 || direction.order < kMinOrder || direction.order > kMaxOrder ||
        direction.control_point_count < direction.order) {
        return 0;
    }
    const std::int64_t intervals = CountIntervals(axis);
    // The limit itself is excluded, which leaves room for the end sample that an open direction
    // adds below.
    if (intervals < 1 || intervals >= std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(intervals) + (direction.closed ? 0 : 1);
}

std::int64_t KFBXSurfaceEvaluator::CountIntervals(Axis axis) const {
    const Direction& direction = directions_[axis];
    if (!direction.matrix || direction.span_step < 1) return 0;
    // An open cubic Bezier direction with 7 points has (7 - 4) / 3 + 1 = 2 spans. A closed one has
    // 2 with just 6 points, as its last span ends on point 0. Points that don't fill a span are
    // left out.
    const int spans = direction.closed
                          ? direction.control_point_count / direction.span_step
                          : (direction.control_point_count - direction.order) / direction.span_step + 1;
    return SaturatingMultiply(spans, std::int64_t{direction.step} * direction.span_step);
}

std::array<int, KFBXSurfaceEvaluator::kMaxOrder> KFBXSurfaceEvaluator::GetSpanLines(
    const Direction& direction, int first) {
    std::array<int, kMaxOrder> lines{};
    for (int k = 0; k < direction.order; ++k)
        lines[k] = (first + k) % direction.control_point_count;
    return lines;
}

HookVector<KFBXSurfaceEvaluator::Sample> KFBXSurfaceEvaluator::ComputeSamples(Axis axis, int count) const {
    const Direction& direction = directions_[axis];
    const int per_span = direction.step * direction.span_step;
    // The end sample of an open direction belongs to the last span, at t = 1, and not to a span
    // after it. With 7 Bezier points and a step of 4 there are 25 samples, 12 to a span: index 24
    // would fall in span 2, is held to span 1, and gets t = (24 - 12) / 12 = 1.
    const int last_span = (direction.closed ? count : count - 1) / per_span - 1;
    // A tangent is half as long as the way to the next sample, which hosts see in the length of the normals.
    const double slope_scale = 0.5 / per_span;

    HookVector<Sample> samples(count);
    for (int index = 0; index < count; ++index) {
        const int span = std::min(index / per_span, last_span);
        const double t = static_cast<double>(index - span * per_span) / per_span;
        Sample& sample = samples[index];
        sample.lines = GetSpanLines(direction, span * direction.span_step);
        for (int k = 0; k < direction.order; ++k) {
            const auto [a, b, c, d] = (*direction.matrix)[k];
            sample.values[k] = ((a * t + b) * t + c) * t + d;
            sample.slopes[k] = ((3 * a * t + 2 * b) * t + c) * slope_scale;
        }
    }
    return samples;
}

// A line of `axis` U is a column: it lies at one U, and runs along V.
bool KFBXSurfaceEvaluator::IsLineCollapsed(Axis axis, int line) const {
    const int u_count = directions_[kU].control_point_count;
    const int length = directions_[axis == kU ? kV : kU].control_point_count;
    // Control points lie row by row with U running fastest, so a row is contiguous and a column
    // takes every u_count-th point.
    const int first = axis == kU ? line : line * u_count;
    const int stride = axis == kU ? u_count : 1;

    // Adds up the lengths of all steps instead of comparing the ends, so a line that returns to
    // its start isn't mistaken for a point.
    KFbxVector4 extent;
    for (int k = 1; k < length; ++k) {
        const KFbxVector4 step =
            control_points_[first + k * stride] - control_points_[first + (k - 1) * stride];
        extent += {std::fabs(step.x), std::fabs(step.y), std::fabs(step.z)};
    }
    return extent.x < kCollapseTolerance && extent.y < kCollapseTolerance && extent.z < kCollapseTolerance;
}

bool KFBXSurfaceEvaluator::IsEdgeDegenerate(Axis axis, bool at_end) const {
    if (!HasControlPoints()) return false;
    // Looks at the two lines nearest the edge, and one collapsed line is enough. With 5 lines, the
    // end looks at 3 and 4.
    const int first = at_end ? directions_[axis].control_point_count - 2 : 0;
    return IsLineCollapsed(axis, first) || IsLineCollapsed(axis, first + 1);
}

bool KFBXSurfaceEvaluator::Evaluate(KFbxWeightedLinkTable* table) {
    const std::int64_t point_count = std::int64_t{GetUPointCount()} * GetVPointCount();
    // Everything is checked before the first write, so a false result leaves the points and
    // normals untouched.
    if (!CanEvaluate() || std::ssize(points_) < point_count || std::ssize(normals_) < point_count)
        return false;
    for (const Axis axis : {kU, kV}) {
        if (samples_[axis].empty()) samples_[axis] = ComputeSamples(axis, CountSamples(axis));
    }
    // The grid comes first because the next step overwrites some of the normals it stores.
    EvaluateGrid();
    FixDegenerateNormals();
    if (table) BuildLinkTable(*table);
    return true;
}

KFBXSurfaceEvaluator::SurfacePoint KFBXSurfaceEvaluator::EvaluatePoint(const Sample& u,
                                                                       const Sample& v) const {
    const std::span<const double> weights = GetWeights();
    // Homogeneous sums, with the weight in w.
    SurfacePoint sum;
    for (int l = 0; l < directions_[kV].order; ++l) {
        // Each row of control points is first reduced to one point at this U, with its slope along
        // U. The V values then blend those rows, and the V slopes give the other tangent.
        const int row_start = v.lines[l] * directions_[kU].control_point_count;
        KFbxVector4 row;
        KFbxVector4 row_slope;
        for (int k = 0; k < directions_[kU].order; ++k) {
            const int index = row_start + u.lines[k];
            const KFbxVector4 point =
                KFbxVector4().AssignPoint(control_points_[index]) * (weights.empty() ? 1.0 : weights[index]);
            row += point * u.values[k];
            row_slope += point * u.slopes[k];
        }
        sum.position += row * v.values[l];
        sum.u_tangent += row_slope * v.values[l];
        sum.v_tangent += row * v.slopes[l];
    }
    if (weights.empty()) return sum;

    // The quotient rule: the derivative of P / w is (P' - p * w') / w, where p is the position
    // already divided by the weight.
    const double weight = sum.position.w;
    const KFbxVector4 position = sum.position / weight;
    return {position, (sum.u_tangent - position * sum.u_tangent.w) / weight,
            (sum.v_tangent - position * sum.v_tangent.w) / weight};
}

void KFBXSurfaceEvaluator::EvaluateGrid() const {
    std::size_t index = 0;
    for (const Sample& v : samples_[kV]) {
        for (const Sample& u : samples_[kU]) {
            const SurfacePoint point = EvaluatePoint(u, v);
            StoreXYZ(points_[index], point.position);
            // The normal keeps the length that the tangents give it. U runs fastest here too, so
            // sample (i, j) is stored at j * columns + i, which the normal fixes and the link
            // table rely on.
            StoreXYZ(normals_[index++], point.v_tangent.CrossProduct(point.u_tangent));
        }
    }
}

// Along an edge that is a single point, the tangent that follows the edge vanishes. It is borrowed from the
// next line of the grid, and the whole edge gets the one normal.
void KFBXSurfaceEvaluator::FixDegenerateNormals() const {
    const auto columns = static_cast<int>(samples_[kU].size());
    const auto rows = static_cast<int>(samples_[kV].size());
    const auto at = [&](int i, int j) {
        // A closed direction can have a single sample, and its neighbour would then be 1 or -1.
        // Clamping uses the sample itself instead.
        return EvaluatePoint(samples_[kU][std::clamp(i, 0, columns - 1)],
                             samples_[kV][std::clamp(j, 0, rows - 1)]);
    };
    const auto fix_column = [&](int i, int neighbour) {
        const KFbxVector4 normal = at(neighbour, 0).v_tangent.CrossProduct(at(i, 0).u_tangent);
        for (int j = 0; j < rows; ++j)
            StoreXYZ(normals_[j * columns + i], normal);
    };
    const auto fix_row = [&](int j, int neighbour) {
        const KFbxVector4 normal = at(0, j).v_tangent.CrossProduct(at(0, neighbour).u_tangent);
        for (int i = 0; i < columns; ++i)
            StoreXYZ(normals_[j * columns + i], normal);
    };
    if (IsUStartDegenerate()) fix_column(0, 1);
    if (IsUEndDegenerate()) fix_column(columns - 1, columns - 2);
    // The rows come after the columns, so where two degenerate edges meet in a corner the normal
    // of the V edge stays.
    if (IsVStartDegenerate()) fix_row(0, 1);
    if (IsVEndDegenerate()) fix_row(rows - 1, rows - 2);
}

void KFBXSurfaceEvaluator::BuildLinkTable(KFbxWeightedLinkTable& table) const {
    // Counts in the same order as EvaluateGrid stores, so a link's point number is also its index
    // in points_.
    int point = 0;
    for (const Sample& v : samples_[kV]) {
        for (const Sample& u : samples_[kU])
            AddSpanLinks(table, u, v, point++);
    }
}

// Those of a rational surface aren't divided by their sum; normalising the table does that.
void KFBXSurfaceEvaluator::AddSpanLinks(KFbxWeightedLinkTable& table, const Sample& u, const Sample& v,
                                        int point) const {
    const std::span<const double> weights = GetWeights();
    for (int l = 0; l < directions_[kV].order; ++l) {
        for (int k = 0; k < directions_[kU].order; ++k) {
            const int index = v.lines[l] * directions_[kU].control_point_count + u.lines[k];
            const double weight = v.values[l] * u.values[k] * (weights.empty() ? 1.0 : weights[index]);
            // Only exact zeros are dropped; negative weights, which a cardinal basis produces, are
            // kept. The first corner of a cubic Bezier patch gets one link in place of 16.
            if (weight != 0.0) table.AddLink(index, point, weight);
        }
    }
}

}  // namespace zntkit
