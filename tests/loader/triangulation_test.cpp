#include "loader/conversion/triangulation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "tests/support/scene_fixture.h"
#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::loader {
namespace {

struct Point {
    double x;
    double y;
};

// Positive when a, b, c turn to the left.
double Turn(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool IsSame(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// Twice the signed area.
double Area(std::span<const Point> polygon) {
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

bool IsInside(std::span<const Point> polygon, Point p) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

bool Crosses(Point a, Point b, Point c, Point d) {
    return Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0;
}

// Whether the triangle of these corners of a polygon that turns to the left faces as the polygon does and
// lies inside it. Only a triangle of a repeated corner may have no area.
testing::AssertionResult LiesInside(std::span<const Point> polygon, int first, int second, int third) {
    const Point corners[] = {polygon[first], polygon[second], polygon[third]};
    const auto failure = [&](const char* what) {
        return testing::AssertionFailure()
               << "triangle " << first << ' ' << second << ' ' << third << ' ' << what;
    };
    const double area = Turn(corners[0], corners[1], corners[2]);
    if (area < 0) return failure("is clockwise");
    if (area == 0) {
        const bool repeats = IsSame(corners[0], corners[1]) || IsSame(corners[1], corners[2]) ||
                             IsSame(corners[2], corners[0]);
        return repeats ? testing::AssertionSuccess() : failure("has no area");
    }
    const Point centre{(corners[0].x + corners[1].x + corners[2].x) / 3,
                       (corners[0].y + corners[1].y + corners[2].y) / 3};
    if (!IsInside(polygon, centre)) return failure("lies outside");
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point p = polygon[i];
        if (Turn(corners[0], corners[1], p) > 0 && Turn(corners[1], corners[2], p) > 0 &&
            Turn(corners[2], corners[0], p) > 0) {
            return failure("holds a corner");
        }
        for (int edge = 0; edge < 3; ++edge) {
            if (Crosses(corners[edge], corners[(edge + 1) % 3], p, polygon[(i + 1) % polygon.size()]))
                return failure("crosses an edge");
        }
    }
    return testing::AssertionSuccess();
}

// One polygon in the x-y plane, either way round, with corners that a mesh may list twice.
struct Polygon {
    std::string name;
    std::vector<Point> corners;
    // Corners that are listed once more right after themselves, for each time they appear here; and whether
    // the copy is the same control point or another one at the same place.
    std::vector<int> doubled;
    bool by_index = false;
};

class Triangulation : public SceneLayerTest {
protected:
    // Cuts each polygon in a mesh of its own, and checks every triangle.
    void ExpectCutInside(std::span<const Polygon> polygons) {
        for (const Polygon& polygon : polygons) {
            SCOPED_TRACE(polygon.name);
            std::vector<KFbxVector4> points;
            std::vector<int> listed;
            std::vector<Point> corners;  // as listed
            for (int corner = 0; corner < static_cast<int>(polygon.corners.size()); ++corner) {
                const Point p = polygon.corners[corner];
                const int copies =
                    1 + static_cast<int>(std::count(polygon.doubled.begin(), polygon.doubled.end(), corner));
                for (int copy = 0; copy < copies; ++copy) {
                    if (copy == 0 || !polygon.by_index) points.emplace_back(p.x, p.y, 0);
                    listed.push_back(static_cast<int>(points.size()) - 1);
                    corners.push_back(p);
                }
            }
            KFbxMesh* mesh = KFbxMesh::CreateInScene(scene, "");
            mesh->AdoptControlPoints({points.begin(), points.end()});
            mesh->BeginPolygon();
            for (const int point : listed)
                mesh->AddPolygon(point);
            mesh->EndPolygon();

            // Seen from below, the polygon turns to the left when mirrored.
            if (Area(corners) < 0) {
                for (Point& corner : corners)
                    corner.x = -corner.x;
            }
            Allowance clipping{limits::kMinClippingWork};
            const MeshTriangulation cut{*mesh, clipping};
            const int size = static_cast<int>(corners.size());
            int triangles = 0;
            double area = 0;
            cut.ForEachTriangle(0, size, [&](int a, int b, int c) {
                ++triangles;
                ASSERT_TRUE(a >= 0 && a < size && b >= 0 && b < size && c >= 0 && c < size);
                EXPECT_TRUE(LiesInside(corners, a, b, c));
                area += Turn(corners[a], corners[b], corners[c]);
            });
            EXPECT_EQ(triangles, size - 2);
            EXPECT_NEAR(area, Area(corners), 1e-9 * std::fabs(Area(corners)));
        }
    }

    KFbxScene* scene = Make<KFbxScene>();
};

// Both ways of repeating the corners.
std::vector<Polygon> ByIndexAndByPosition(const Polygon& polygon) {
    Polygon by_index = polygon;
    Polygon by_position = polygon;
    by_index.name += " by index";
    by_index.by_index = true;
    by_position.name += " by position";
    by_position.by_index = false;
    return {by_index, by_position};
}

TEST_F(Triangulation, RepeatedCornerTakesNoPartInTheCutAndGetsATriangleWithoutArea) {
    // From a corner that doesn't see all of it, so that its fan would leave it; it bends back at its second.
    const std::vector<Point> l_shape{{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}};
    const std::vector<Point> dart{{0, 0}, {4, 2}, {0, 4}, {1, 2}};
    std::vector<Polygon> shapes{
        {"L, every corner doubled", l_shape, {0, 1, 2, 3, 4, 5}},
        {"L, its bend tripled", l_shape, {1, 1}},
        {"dart, its tip doubled", dart, {1}},
        {"dart, its bend doubled", dart, {3}},
    };
    for (int corner = 0; corner < static_cast<int>(l_shape.size()); ++corner)
        shapes.push_back({"L, corner " + std::to_string(corner) + " doubled", l_shape, {corner}});
    std::vector<Polygon> polygons;
    for (const Polygon& shape : shapes) {
        for (const Polygon& polygon : ByIndexAndByPosition(shape))
            polygons.push_back(polygon);
    }
    ExpectCutInside(polygons);
}

// Two squares that meet at one corner, which the polygon passes twice. Once the corners of one square are cut
// off, what is left between the two passes bounds no area.
TEST_F(Triangulation, PolygonThatTouchesItselfAtACornerIsCutInside) {
    const std::vector<Polygon> polygons{
        {"squares meeting at a corner", {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}}, {}},
        {"a notch in the first square",
         {{0, 0}, {2, 0}, {2, 2}, {3, 1}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}},
         {}},
        {"three squares meeting at a corner",
         {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}, {0, 4}, {-2, 4}, {-2, 2}, {0, 2}},
         {}},
    };
    ExpectCutInside(polygons);
}

// Stars around the origin, with corners at random distances and less than half a turn apart, so that no edge
// crosses another. Some corners are doubled, and half the stars turn the other way.
TEST_F(Triangulation, RandomStarsWithDoubledCornersAreCutInside) {
    std::mt19937 random{33};
    const auto uniform = [&] { return static_cast<double>(random()) / 4294967296.0; };
    std::vector<Polygon> polygons;
    for (int star = 0; star < 300; ++star) {
        Polygon polygon{"star " + std::to_string(star), {}, {}, star % 3 == 0};
        const int size = 4 + static_cast<int>(random() % 29);
        std::vector<double> angles;
        for (int corner = 0; corner < size; ++corner)
            angles.push_back(2 * std::numbers::pi * (corner + 0.9 * uniform()) / size);
        if (star % 2 == 1) std::reverse(angles.begin(), angles.end());
        for (int corner = 0; corner < size; ++corner) {
            const double radius = 0.1 + 0.9 * uniform();
            polygon.corners.push_back({radius * std::cos(angles[corner]), radius * std::sin(angles[corner])});
            if (random() % 4 == 0) polygon.doubled.push_back(corner);
        }
        polygons.push_back(polygon);
    }
    ExpectCutInside(polygons);
}

}  // namespace
}  // namespace zntkit::loader
