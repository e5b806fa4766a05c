#include "loader/conversion/triangulation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>

#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/mesh/mesh.h"

namespace zntkit::loader {
namespace {

using Position = std::uint16_t;
static_assert(limits::kMaxEarClippedCorners <= 1 << 16, "a position within a polygon fits 16 bits");

// A corner that bends back by less than this, as the sine of its angle, still counts as straight: rounding to
// floats bends a straight edge that much.
constexpr double kStraightTurn = 1e-6;

// How many corners the search for ears may visit, by the square of the polygon's corners. A polygon that
// crosses itself may have no ear at all; once the search has cost this much, the rest fans out.
constexpr std::int64_t kSearchBudget = 8;

struct Point2 {
    double x;
    double y;
};

// Positive when a, b, c turn to the left.
double Orient(Point2 a, Point2 b, Point2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool IsSame(Point2 a, Point2 b) {
    return a.x == b.x && a.y == b.y;
}

bool IsSame(const KFbxVector4& a, const KFbxVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Its length is twice the polygon's area, however the polygon bends out of its plane.
KFbxVector4 ComputeNewellNormal(std::span<const KFbxVector4> corners) {
    KFbxVector4 normal = kZeroVector;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const KFbxVector4& a = corners[i];
        const KFbxVector4& b = corners[(i + 1) % corners.size()];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal;
}

// Whether no corner bends against the normal, from the edge that comes into it to the edge that leaves it; an
// edge without length is passed over, so that a repeated corner bends as the corner it repeats. A polygon
// without area has no direction to bend against, so it counts as convex, and so does one with a coordinate
// that is not a number.
bool IsConvex(std::span<const KFbxVector4> corners, const KFbxVector4& normal) {
    const double normal_length = normal.Length();
    const auto bends_back = [&](const KFbxVector4& in, const KFbxVector4& out) {
        const double turn = in.CrossProduct(out).DotProduct(normal);
        return turn < -kStraightTurn * in.Length() * out.Length() * normal_length;
    };
    std::optional<KFbxVector4> first_edge;
    KFbxVector4 in;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const KFbxVector4& from = corners[i];
        const KFbxVector4& to = corners[(i + 1) % corners.size()];
        if (IsSame(from, to)) continue;
        const KFbxVector4 out = to - from;
        if (!first_edge) {
            first_edge = out;
        } else if (bends_back(in, out)) {
            return false;
        }
        in = out;
    }
    return !first_edge || !bends_back(in, *first_edge);
}

// The corners in the plane of the normal, turning to the left.
std::vector<Point2> Project(std::span<const KFbxVector4> corners, const KFbxVector4& normal) {
    int axis = 0;
    for (int other = 1; other < 3; ++other) {
        if (std::fabs(normal[other]) > std::fabs(normal[axis])) axis = other;
    }
    int first = (axis + 1) % 3;
    int second = (axis + 2) % 3;
    if (normal[axis] < 0) std::swap(first, second);
    std::vector<Point2> points;
    points.reserve(corners.size());
    for (const KFbxVector4& corner : corners) {
        points.push_back({corner[first], corner[second]});
    }
    return points;
}

// Cuts a polygon that turns to the left into triangles, one ear at a time: a corner whose triangle with its
// two neighbours holds no other corner. Only corners that bend back can lie inside such a triangle.
class EarClipper {
public:
    explicit EarClipper(std::span<const Point2> points)
        : points_{points}, previous_(points.size()), next_(points.size()), reflex_(points.size()) {
        const int count = static_cast<int>(points.size());
        for (int i = 0; i < count; ++i) {
            previous_[i] = (i + count - 1) % count;
            next_[i] = (i + 1) % count;
        }
    }

    // Looking for the first ear at the second corner, and then at the corner after each ear, cuts the fan
    // wherever its triangles are ears.
    void Cut(std::vector<Position>& triangles) {
        const auto count = static_cast<std::int64_t>(points_.size());
        std::int64_t budget = kSearchBudget * count * count;
        int remaining = static_cast<int>(count);
        DropRepeatedCorners(remaining, triangles);
        int corner = 0;
        do {
            reflex_[corner] = IsReflex(corner);
            corner = next_[corner];
        } while (corner != 0);
        int current = next_[0];
        while (remaining > 3 && budget > 0) {
            int ear = current;
            int tried = 0;
            while (tried < remaining && !IsEar(ear, budget)) {
                ear = next_[ear];
                ++tried;
            }
            // Without an ear the polygon crosses itself or has no area: any cut ends the search.
            if (tried == remaining) ear = current;
            Emit(previous_[ear], ear, next_[ear], triangles);
            current = Remove(ear);
            --remaining;
        }
        for (const int first = current; remaining > 2; --remaining) {
            const int second = next_[first];
            Emit(first, second, next_[second], triangles);
            Remove(second);
        }
    }

private:
    // A corner at the position of the one before it closes an edge without length. Each gets its triangle
    // without area first, and leaves the polygon as it was. The first corner stays, as the fan's would.
    void DropRepeatedCorners(int& remaining, std::vector<Position>& triangles) {
        const int count = static_cast<int>(points_.size());
        for (int corner = 1; corner < count && remaining > 3; ++corner) {
            if (!IsSame(points_[corner], points_[previous_[corner]])) continue;
            Emit(previous_[corner], corner, next_[corner], triangles);
            Unlink(corner);
            --remaining;
        }
        while (remaining > 3 && IsSame(points_[previous_[0]], points_[0])) {
            const int last = previous_[0];
            Emit(previous_[last], last, 0, triangles);
            Unlink(last);
            --remaining;
        }
    }

    void Unlink(int corner) {
        next_[previous_[corner]] = next_[corner];
        previous_[next_[corner]] = previous_[corner];
    }

    bool IsReflex(int corner) const {
        return Orient(points_[previous_[corner]], points_[corner], points_[next_[corner]]) <= 0;
    }

    bool IsEar(int corner, std::int64_t& budget) const {
        if (reflex_[corner]) return false;
        const Point2 a = points_[previous_[corner]];
        const Point2 b = points_[corner];
        const Point2 c = points_[next_[corner]];
        for (int other = next_[next_[corner]]; other != previous_[corner]; other = next_[other]) {
            --budget;
            if (!reflex_[other]) continue;
            const Point2 p = points_[other];
            if (IsSame(p, a) || IsSame(p, b) || IsSame(p, c)) continue;
            if (Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0) return false;
        }
        return true;
    }

    // From its lowest corner, as the fan's triangles are; turning a triangle keeps its winding.
    static void Emit(int a, int b, int c, std::vector<Position>& triangles) {
        while (b < a || c < a) {
            std::tie(a, b, c) = std::tuple(b, c, a);
        }
        triangles.insert(triangles.end(),
                         {static_cast<Position>(a), static_cast<Position>(b), static_cast<Position>(c)});
    }

    // Answers the corner after it, which is where the next ear is looked for.
    int Remove(int corner) {
        const int before = previous_[corner];
        const int after = next_[corner];
        next_[before] = after;
        previous_[after] = before;
        reflex_[before] = IsReflex(before);
        reflex_[after] = IsReflex(after);
        return after;
    }

    std::span<const Point2> points_;
    std::vector<int> previous_;
    std::vector<int> next_;
    std::vector<bool> reflex_;
};

}  // namespace

MeshTriangulation::MeshTriangulation(const KFbxMesh& mesh) {
    const std::span<const KFbxVector4> points = mesh.ControlPoints();
    const std::span<const int> polygon_vertices = mesh.GetPolygonVertices();
    const std::span<const KFbxMeshPolygon> polygons = mesh.GetPolygons();
    std::vector<KFbxVector4> corners;
    for (int polygon = 0; polygon < static_cast<int>(polygons.size()); ++polygon) {
        const int size = polygons[polygon].size;
        if (size < 4 || size > limits::kMaxEarClippedCorners) continue;
        const auto indices = polygon_vertices.subspan(polygons[polygon].start, size);
        if (!std::all_of(indices.begin(), indices.end(),
                         [&](int point) { return IsValidIndex(point, points.size()); })) {
            continue;
        }
        corners.clear();
        for (const int point : indices) {
            corners.push_back(points[point]);
        }
        const KFbxVector4 normal = ComputeNewellNormal(corners);
        if (IsConvex(corners, normal)) continue;

        cuts_.push_back({polygon, corners_.size()});
        EarClipper(Project(corners, normal)).Cut(corners_);
    }
}

const MeshTriangulation::Cut* MeshTriangulation::FindCut(int polygon) const {
    if (cuts_.empty()) return nullptr;
    const auto found = std::lower_bound(cuts_.begin(), cuts_.end(), polygon,
                                        [](const Cut& cut, int wanted) { return cut.polygon < wanted; });
    return found != cuts_.end() && found->polygon == polygon ? &*found : nullptr;
}

}  // namespace zntkit::loader
