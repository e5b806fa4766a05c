#include "loader/conversion/triangulation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "loader/conversion/place_rings.h"
#include "tests/support/colliding_places.h"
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

// Whether an edge that leaves p towards q goes into the triangle, which turns to the left, when p lies on its
// border: at a corner, inside that corner's angle; on a side, to the side's left.
bool EntersFrom(const Point (&triangle)[3], Point p, Point q) {
    for (int corner = 0; corner < 3; ++corner) {
        const Point here = triangle[corner];
        const Point next = triangle[(corner + 1) % 3];
        const Point last = triangle[(corner + 2) % 3];
        if (IsSame(p, here)) return Turn(here, next, q) > 0 && Turn(here, last, q) < 0;
        if (Turn(here, next, p) == 0 && Turn(next, last, p) > 0 && Turn(last, here, p) > 0)
            return Turn(here, next, q) > 0;
    }
    return false;
}

// Whether p lies on the segment from a to b, between its ends.
bool IsBetween(Point a, Point b, Point p) {
    return Turn(a, b, p) == 0 && (p.x - a.x) * (p.x - b.x) + (p.y - a.y) * (p.y - b.y) < 0;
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
        const Point q = polygon[(i + 1) % polygon.size()];
        for (int edge = 0; edge < 3; ++edge) {
            if (Crosses(corners[edge], corners[(edge + 1) % 3], p, q)) return failure("crosses an edge");
        }
        // Where the polygon touches itself, an edge may go in at a corner of the triangle or a point on it.
        if (EntersFrom(corners, p, q) || EntersFrom(corners, q, p)) return failure("lets an edge in");
        for (const Point corner : corners) {
            if (IsBetween(p, q, corner) && (EntersFrom(corners, corner, p) || EntersFrom(corners, corner, q)))
                return failure("lets an edge through");
        }
    }
    return testing::AssertionSuccess();
}

bool CrossesItself(std::span<const Point> polygon) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        for (std::size_t j = i + 1; j < polygon.size(); ++j) {
            if (Crosses(polygon[i], polygon[(i + 1) % polygon.size()], polygon[j],
                        polygon[(j + 1) % polygon.size()]))
                return true;
        }
    }
    return false;
}

bool IsOnOutline(std::span<const Point> polygon, Point p) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (IsSame(polygon[i], p) || IsBetween(polygon[i], polygon[(i + 1) % polygon.size()], p)) return true;
    }
    return false;
}

// Whether no two edges meet but neighbours at their shared corner, and none of those folds back on the other.
bool IsSimple(std::span<const Point> polygon) {
    const std::size_t size = polygon.size();
    for (std::size_t i = 0; i < size; ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % size];
        const Point c = polygon[(i + 2) % size];
        if (IsSame(a, b) || (Turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0))
            return false;
        for (std::size_t j = i + 2; j < size; ++j) {
            if (i == 0 && j == size - 1) continue;
            const Point p = polygon[j];
            const Point q = polygon[(j + 1) % size];
            if (Crosses(a, b, p, q) || IsSame(a, p) || IsBetween(a, b, p) || IsBetween(a, b, q) ||
                IsBetween(p, q, a) || IsBetween(p, q, b))
                return false;
        }
    }
    return true;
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

// What a mesh lists for one polygon, and its corners in its plane as the check sees them.
struct Listing {
    std::string name;
    std::vector<KFbxVector4> points;
    std::vector<int> listed;
    std::vector<Point> corners;
};

// Lists each corner as a point of its own, or once more right after itself where the polygon doubles it.
Listing List(const Polygon& polygon) {
    Listing listing{polygon.name, {}, {}, {}};
    for (int corner = 0; corner < static_cast<int>(polygon.corners.size()); ++corner) {
        const Point p = polygon.corners[corner];
        const int copies =
            1 + static_cast<int>(std::count(polygon.doubled.begin(), polygon.doubled.end(), corner));
        for (int copy = 0; copy < copies; ++copy) {
            if (copy == 0 || !polygon.by_index) listing.points.emplace_back(p.x, p.y, 0);
            listing.listed.push_back(static_cast<int>(listing.points.size()) - 1);
            listing.corners.push_back(p);
        }
    }
    return listing;
}

// A polygon on a grid of thousandths, as a file gives one in millimetres: each corner is the double nearest
// its decimal coordinates, so that corners in one line in decimals may or may not be in line in doubles.
struct GridPolygon {
    std::string name;
    std::vector<Point> corners;  // in whole thousandths
};

class Triangulation : public SceneLayerTest {
protected:
    // One mesh with these polygons.
    KFbxMesh* MakeMesh(std::span<const Listing> listings) {
        std::vector<KFbxVector4> points;
        KFbxMesh* mesh = KFbxMesh::CreateInScene(scene, "");
        for (const Listing& listing : listings) {
            const int base = static_cast<int>(points.size());
            points.insert(points.end(), listing.points.begin(), listing.points.end());
            mesh->BeginPolygon();
            for (const int point : listing.listed)
                mesh->AddPolygon(base + point);
            mesh->EndPolygon();
        }
        mesh->AdoptControlPoints({points.begin(), points.end()});
        return mesh;
    }

    // Checks every triangle of the polygon.
    static void ExpectCutInside(const MeshTriangulation& cut, int polygon, const Listing& listing) {
        SCOPED_TRACE(listing.name);
        std::vector<Point> corners = listing.corners;
        // Seen from below, the polygon turns to the left when mirrored.
        if (Area(corners) < 0) {
            for (Point& corner : corners)
                corner.x = -corner.x;
        }
        const int size = static_cast<int>(corners.size());
        int triangles = 0;
        double area = 0;
        cut.ForEachTriangle(polygon, size, [&](int a, int b, int c) {
            ++triangles;
            ASSERT_TRUE(a >= 0 && a < size && b >= 0 && b < size && c >= 0 && c < size);
            EXPECT_TRUE(LiesInside(corners, a, b, c));
            area += Turn(corners[a], corners[b], corners[c]);
        });
        EXPECT_EQ(triangles, size - 2);
        EXPECT_NEAR(area, Area(corners), 1e-9 * std::fabs(Area(corners)));
    }

    // Cuts each polygon in a mesh of its own.
    void ExpectCutInside(std::span<const Listing> listings) {
        for (const Listing& listing : listings) {
            Allowance clipping{limits::kMinClippingWork};
            ExpectCutInside(MeshTriangulation{*MakeMesh({&listing, 1}), clipping}, 0, listing);
        }
    }

    // The polygon in a mesh of its own.
    MeshTriangulation Cut(const Listing& listing) {
        Allowance clipping{limits::kMinClippingWork};
        return MeshTriangulation{*MakeMesh({&listing, 1}), clipping};
    }

    void ExpectCutInside(std::span<const Polygon> polygons) {
        std::vector<Listing> listings;
        for (const Polygon& polygon : polygons)
            listings.push_back(List(polygon));
        ExpectCutInside(listings);
    }

    // Cuts each polygon in a mesh of its own, in an axis plane or the oblique one of the random polygons, and
    // checks each triangle exactly on the grid: none is wound against the polygon, and their areas add up to
    // its. A scale by a power of two moves the decimals to any size and keeps them on the grid.
    void ExpectCutExactly(std::span<const GridPolygon> polygons, int plane, double scale = 1) {
        for (const GridPolygon& polygon : polygons) {
            SCOPED_TRACE(polygon.name + " in plane " + std::to_string(plane));
            Listing listing{polygon.name, {}, {}, polygon.corners};
            for (const Point p : polygon.corners) {
                const auto decimal = [&](double thousandths) { return thousandths / 1000 * scale; };
                const double in_plane[] = {decimal(p.x), decimal(p.y), 0};
                listing.points.push_back(
                    plane == 3
                        ? KFbxVector4{decimal(2 * p.x - p.y), decimal(p.x + 3 * p.y), decimal(2 * p.y - p.x)}
                        : KFbxVector4{in_plane[plane], in_plane[(plane + 1) % 3], in_plane[(plane + 2) % 3]});
                listing.listed.push_back(static_cast<int>(listing.listed.size()));
            }
            const MeshTriangulation cut = Cut(listing);
            // Turns and areas of whole numbers this small are exact.
            const double area = Area(polygon.corners);
            const int size = static_cast<int>(polygon.corners.size());
            int triangles = 0;
            double areas = 0;
            cut.ForEachTriangle(0, size, [&](int a, int b, int c) {
                ++triangles;
                ASSERT_TRUE(a >= 0 && a < size && b >= 0 && b < size && c >= 0 && c < size);
                const double turn = Turn(polygon.corners[a], polygon.corners[b], polygon.corners[c]);
                EXPECT_GE(area > 0 ? turn : -turn, 0) << "triangle " << a << ' ' << b << ' ' << c;
                areas += turn;
            });
            EXPECT_EQ(triangles, size - 2);
            EXPECT_EQ(areas, area);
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

// A pentagon and a triangle that meet only at the origin, listed as one polygon that passes the origin twice.
// An ear whose tip is one pass would reach across the gap between the two if the other pass were not in its
// way.
TEST_F(Triangulation, PolygonThatTouchesItselfAtTheTipOfAnEarIsCutInside) {
    const std::vector<Point> pentagon_and_triangle{{0, 0},  {-4, 3}, {-4, 4}, {-3, 6},
                                                   {-5, 3}, {6, 1},  {1, 4}};
    const auto list = [&](std::string name, std::vector<int> listed) {
        Listing listing{std::move(name), {}, std::move(listed), {}};
        for (const Point p : pentagon_and_triangle)
            listing.points.emplace_back(p.x, p.y, 0);
        listing.points.emplace_back(0, 0, 0);  // the origin once more
        for (const int point : listing.listed)
            listing.corners.push_back({listing.points[point].x, listing.points[point].y});
        return listing;
    };
    const std::vector<Listing> listings{
        list("one point passed twice", {0, 1, 2, 3, 4, 0, 5, 6}),
        list("two points at the origin", {0, 1, 2, 3, 4, 7, 5, 6}),
        list("from the triangle", {5, 6, 0, 1, 2, 3, 4, 7}),
        list("from the pentagon's far corner", {3, 4, 0, 5, 6, 7, 1, 2}),
    };
    ExpectCutInside(listings);
}

// An L whose bend is listed twice: the copy a step along the normal away, or a small or a large step away in
// its plane, in 16 directions. Where the step is along the normal or folds back along an edge, the bend still
// bends back, and the L must not fan.
TEST_F(Triangulation, LWhoseBendRepeatsNearItselfIsCutInside) {
    const std::vector<Point> l_shape{{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}};
    const auto list = [&](std::string name, KFbxVector4 step) {
        Listing listing{std::move(name), {}, {}, {}};
        for (int corner = 0; corner < static_cast<int>(l_shape.size()); ++corner) {
            listing.points.emplace_back(l_shape[corner].x, l_shape[corner].y, 0);
            if (corner == 1) listing.points.push_back(listing.points.back() + step);
        }
        for (int point = 0; point < static_cast<int>(listing.points.size()); ++point) {
            listing.listed.push_back(point);
            listing.corners.push_back({listing.points[point].x, listing.points[point].y});
        }
        return listing;
    };
    std::vector<Listing> listings{list("a millionth along the normal", {0, 0, 1e-6, 0})};
    for (const double length : {1e-3, 1.0}) {
        for (int direction = 0; direction < 16; ++direction) {
            const double angle = direction * std::numbers::pi / 8;
            const KFbxVector4 step{length * std::cos(angle), length * std::sin(angle), 0, 0};
            // Some steps make the L cross itself, or put the copy on its outline, where it touches itself.
            Listing listing = list(std::to_string(length) + " towards " + std::to_string(direction), step);
            if (!CrossesItself(listing.corners) && !IsOnOutline(l_shape, listing.corners[2]))
                listings.push_back(std::move(listing));
        }
    }
    ExpectCutInside(listings);
}

// A circle with one notch, and an L after it in the same mesh. Each ear of the circle is found near the one
// before, and costs that much: so the L still has work left and is cut, not fanned.
TEST_F(Triangulation, WorkChargedForANearlyConvexPolygonGrowsWithItsCorners) {
    constexpr int kCorners = 250'000;
    Listing circle{"circle", {}, {}, {}};
    for (int corner = 0; corner < kCorners; ++corner) {
        const double angle = 2 * std::numbers::pi * corner / kCorners;
        const double radius = corner == kCorners / 2 ? 0.5 : 1;
        circle.points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
        circle.listed.push_back(corner);
    }
    const Listing listings[] = {circle, List({"L", {{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}}, {}})};
    Allowance clipping{limits::kMinClippingWork};
    const MeshTriangulation cut{*MakeMesh(listings), clipping};
    EXPECT_LT(limits::kMinClippingWork - clipping.Left(), 8 * kCorners);
    ExpectCutInside(cut, 1, listings[1]);
}

// Thin triangles above and below a line, each passed from the place where it starts and back, so that their
// tips are corners that bend back, next to the tips of all the others; and a mirror image below the line
// whose tips lie at another place. Where that lies a hair off the first, only exact sums can tell which side
// of each ear a tip lies on, and the cutting is charged for them, many times what it is charged where the
// rounded turns can tell. A little further off, the rounded turn of each tip tells, but the filters that mark
// the corners to look at closely, having one bound for all, mark the tips too, and the cutting is charged for
// those looks. Where both are one place, the tips are passed over as the ears' own corners without a turn.
TEST_F(Triangulation, WorkChargedForTurnsThatOnlyExactSumsTellFollowsTheirCost) {
    constexpr int kTriangles = 1000;
    const auto work = [&](Point tip) {
        Listing listing{"thin triangles", {}, {}, {}};
        constexpr double kStep = 0x1p-20;
        for (int triangle = 0; triangle < kTriangles; ++triangle) {
            const double y = triangle * kStep;
            const bool is_below = triangle % 2 == 1;
            const std::vector<Point> corners = is_below ? std::vector<Point>{tip, {1, -y - kStep}, {1, -y}}
                                                        : std::vector<Point>{{0, 0}, {1, y}, {1, y + kStep}};
            for (const Point p : corners) {
                listing.points.emplace_back(p.x, p.y, 0);
                listing.listed.push_back(static_cast<int>(listing.listed.size()));
                listing.corners.push_back(p);
            }
        }
        // Enough for each to be cut whole.
        constexpr std::int64_t kAmple = 4 * limits::kMinClippingWork;
        Allowance clipping{kAmple};
        const MeshTriangulation cut{*MakeMesh({&listing, 1}), clipping};
        EXPECT_FALSE(clipping.IsExceeded());
        return kAmple - clipping.Left();
    };
    const std::int64_t rounded = work({0x1p-30, -0x1p-30});
    EXPECT_GT(work({0x1p-1074, -0x1p-1074}), 4 * rounded) << "a hair apart";
    EXPECT_GT(work({0x1p-52, -0x1p-52}), 2 * rounded) << "within the filters' bound";
    EXPECT_LE(work({0, 0}), rounded) << "at one place";
}

// Thin triangles above and below a line, each passed from the place where it starts and back, as above, all
// starting at one place: so every corner that bends back lies at the place of a corner of each ear, where the
// filters can't tell it, and is passed over after a look at its place, which takes about twice as long as
// marking it. Each ear passes over all the corners that bend back, for 4,000 triangles about 4 million, which
// take as long as some 12 million corners marked: more than an eighth of the least work, which the cutting
// then spends before what is left fans out.
TEST_F(Triangulation, WorkChargedForCornersAtTheEarsOwnPlacesFollowsTheirCost) {
    constexpr int kTriangles = 4'000;
    Listing listing{"thin triangles from one place", {}, {}, {}};
    for (int triangle = 0; triangle < kTriangles; ++triangle) {
        const double y = triangle;
        const std::vector<Point> corners = triangle % 2 == 1
                                               ? std::vector<Point>{{0, 0}, {1e6, -y - 1}, {1e6, -y}}
                                               : std::vector<Point>{{0, 0}, {1e6, y}, {1e6, y + 1}};
        for (const Point p : corners) {
            listing.points.emplace_back(p.x, p.y, 0);
            listing.listed.push_back(static_cast<int>(listing.listed.size()));
            listing.corners.push_back(p);
        }
    }
    Allowance clipping{limits::kMinClippingWork / 8};
    const MeshTriangulation cut{*MakeMesh({&listing, 1}), clipping};
    EXPECT_TRUE(clipping.IsExceeded());
}

// Linking the corners at each place costs no more for a notched circle whose places were crafted to fill one
// run of the table that once linked them than for its twin.
TEST(PlaceRings, LinkingCraftedPlacesCostsNoMoreThanTheirTwin) {
    constexpr int kCorners = 20'000;
    const auto comparisons = [](bool crafted) {
        std::vector<Point2> points;
        for (const test::PlanePoint p : test::NotchedCircle(kCorners, crafted))
            points.push_back({p.x, p.y});
        return PlaceRings{}.Link(points);
    };
    EXPECT_LE(comparisons(true), comparisons(false));
}

// Each ring holds the corners at one place, both zeros being one; a coordinate that is not a number puts its
// corner in a ring of its own.
TEST(PlaceRings, EachRingHoldsTheCornersAtOnePlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Point2> points{{0, 0}, {1, 2},    {-0.0, 0}, {nan, 0}, {1, 2},
                                     {2, 1}, {0, -0.0}, {nan, 0},  {1, 2}};
    const std::vector<std::vector<int>> places{{0, 2, 6}, {1, 4, 8}, {3}, {5}, {7}};
    PlaceRings rings;
    rings.Link(points);
    for (const std::vector<int>& place : places) {
        for (const int corner : place) {
            std::vector<int> ring{corner};
            for (int copy = rings.Next(corner); copy != corner && ring.size() <= points.size();
                 copy = rings.Next(copy))
                ring.push_back(copy);
            std::sort(ring.begin(), ring.end());
            EXPECT_EQ(ring, place) << "corner " << corner;
            EXPECT_EQ(rings.Others(corner), static_cast<int>(place.size()) - 1) << "corner " << corner;
        }
    }
}

// How straight a corner must be to count as straight is a matter of the precision of its coordinates: a long,
// thin polygon keeps a dent that is small beside its length, and points that only their rounding to floats
// moves off a straight edge leave the polygon convex.
TEST_F(Triangulation, StraightnessIsJudgedByThePrecisionOfTheCoordinates) {
    const std::vector<Polygon> slivers{
        {"sliver with a dent", {{0, 0}, {2097152, 1}, {4194304, 0}, {4194304, 2}, {0, 2}}, {}},
        {"sliver with a dent, from its far end",
         {{4194304, 2}, {0, 2}, {0, 0}, {2097152, 1}, {4194304, 0}},
         {}},
    };
    ExpectCutInside(slivers);

    // An edge from (1e5, 1e5) to (1e5 + 100, 1e5 + 37) through points rounded to floats on the way.
    Polygon rounded{"edge through rounded points", {}, {}};
    for (int step = 0; step <= 7; ++step) {
        rounded.corners.push_back(
            {static_cast<float>(1e5 + 100.0 * step / 7), static_cast<float>(1e5 + 37.0 * step / 7)});
    }
    rounded.corners.push_back({1e5 + 50, 1e5 + 90});
    const Listing listing = List(rounded);
    Allowance clipping{limits::kMinClippingWork};
    EXPECT_TRUE(MeshTriangulation(*MakeMesh({&listing, 1}), clipping).IsAllFans());
}

// Its corner (1, 4) lies on the diagonal from (-5, 2) to (4, 5), in decimals and in doubles, so that an ear
// across that diagonal would be wound against the polygon. At a thousand times the size, all is whole.
TEST_F(Triangulation, HexagonInMillimetresIsCutInside) {
    const std::vector<Point> hexagon{{-5, 2}, {-5, 4}, {4, 5}, {1, 4}, {2, 0}, {3, -1}};
    const GridPolygon polygons[] = {{"hexagon", hexagon}};
    for (int plane = 0; plane < 4; ++plane)
        ExpectCutExactly(polygons, plane);
}

// The hexagon and an L from each of their corners, far smaller and far larger than a unit, where the squares
// of their coordinates' products leave the doubles.
TEST_F(Triangulation, PolygonsOfEverySizeAreCutInside) {
    std::vector<GridPolygon> polygons;
    for (std::vector<Point> corners : {std::vector<Point>{{-5, 2}, {-5, 4}, {4, 5}, {1, 4}, {2, 0}, {3, -1}},
                                       std::vector<Point>{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}) {
        for (std::size_t start = 0; start < corners.size(); ++start) {
            polygons.push_back({"from corner " + std::to_string(start), corners});
            std::rotate(corners.begin(), corners.begin() + 1, corners.end());
        }
    }
    for (const double scale : {0x1p-1000, 0x1p-330, 0x1p330, 0x1p1000}) {
        SCOPED_TRACE(scale);
        for (int plane = 0; plane < 4; ++plane)
            ExpectCutExactly(polygons, plane, scale);
    }
}

// Polygons of four to eight corners on a grid of eleven thousandths a side, their corners in order around
// their centre, either winding, in every axis plane and the oblique one.
TEST_F(Triangulation, RandomPolygonsInMillimetresAreCutInside) {
    std::mt19937 random{47};
    const auto grid = [&] { return static_cast<double>(static_cast<int>(random() % 11) - 5); };
    std::vector<GridPolygon> polygons;
    while (polygons.size() < 4000) {
        std::vector<Point> corners;
        for (int corner = 4 + static_cast<int>(random() % 5); corner > 0; --corner)
            corners.push_back({grid(), grid()});
        Point centre{0, 0};
        for (const Point p : corners)
            centre = {centre.x + p.x / corners.size(), centre.y + p.y / corners.size()};
        std::sort(corners.begin(), corners.end(), [&](Point a, Point b) {
            return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
        });
        if (!IsSimple(corners) || Area(corners) == 0) continue;
        if (random() % 2 == 0) std::reverse(corners.begin(), corners.end());
        std::rotate(corners.begin(), corners.begin() + random() % corners.size(), corners.end());
        polygons.push_back({"polygon " + std::to_string(polygons.size()), std::move(corners)});
    }
    for (int plane = 0; plane < 4; ++plane)
        ExpectCutExactly(std::span{polygons}.subspan(plane * 1000, 1000), plane);
}

// Random polygons of whole coordinates, so that every turn the check finds is exact.
class RandomPolygons {
public:
    explicit RandomPolygons(unsigned seed) : random_(seed) {}

    int Below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }

    // Corners at increasing angles around a centre and random distances from it, turning to the left; none
    // closer to the centre than `least`.
    std::vector<Point> Star(Point centre, int size, double least, double most) {
        std::vector<double> angles;
        for (int corner = 0; corner < size; ++corner)
            angles.push_back(2 * std::numbers::pi * (corner + 0.8 * Below(1000) / 1000.0) / size);
        std::vector<Point> corners;
        for (const double angle : angles) {
            const double radius = least + (most - least) * Below(1000) / 1000.0;
            corners.push_back({std::round(centre.x + radius * std::cos(angle)),
                               std::round(centre.y + radius * std::sin(angle))});
        }
        return corners;
    }

    // Teeth of random widths and heights on a bar, with runs of corners in line along the bar.
    std::vector<Point> Comb(int teeth) {
        std::vector<Point> corners{{0, 0}};
        double x = 0;
        std::vector<Point> top;
        for (int tooth = 0; tooth < teeth; ++tooth) {
            const double gap = 1 + Below(20);
            const double width = 1 + Below(20);
            const double height = 10 + Below(200);
            top.insert(top.end(), {{x + gap, 10},
                                   {x + gap, 10 + height},
                                   {x + gap + width, 10 + height},
                                   {x + gap + width, 10}});
            x += gap + width;
        }
        corners.push_back({x + 5, 0});
        corners.push_back({x + 5, 10});
        corners.insert(corners.end(), top.rbegin(), top.rend());
        corners.push_back({0, 10});
        return corners;
    }

    // An arm that winds around the origin, out along one side and back along the other.
    std::vector<Point> Spiral(int steps) {
        const double turns = 1 + Below(3);
        const double width = 8 + Below(8);
        std::vector<Point> outer;
        std::vector<Point> inner;
        for (int step = 0; step <= steps; ++step) {
            const double angle = 2 * std::numbers::pi * turns * step / steps;
            const double radius = 10 + 30 * angle / (2 * std::numbers::pi);
            outer.push_back({std::round((radius + width) * std::cos(angle)),
                             std::round((radius + width) * std::sin(angle))});
            inner.push_back({std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle))});
        }
        outer.insert(outer.end(), inner.rbegin(), inner.rend());
        return outer;
    }

    // Two or three stars that meet only at the origin, each passed from there and back in turn. Each lies
    // in a cone from the origin narrower than the angle between their directions; none crosses itself.
    std::vector<Point> Petals(int parts, int size) {
        std::vector<Point> corners;
        const double first = 2 * std::numbers::pi * Below(1000) / 1000;
        for (int part = 0; part < parts;) {
            const double direction = first + 2 * std::numbers::pi * part / parts;
            const Point centre{200 * std::cos(direction), 200 * std::sin(direction)};
            std::vector<Point> petal{{0, 0}};
            for (int corner = 1; corner < size; ++corner) {
                const double angle =
                    direction + std::numbers::pi +
                    2 * std::numbers::pi * (corner + 0.1 + 0.8 * Below(1000) / 1000.0) / size;
                const double radius = 20 + Below(100);
                petal.push_back({std::round(centre.x + radius * std::cos(angle)),
                                 std::round(centre.y + radius * std::sin(angle))});
            }
            if (!IsSimple(petal) || Area(petal) <= 0) continue;
            corners.insert(corners.end(), petal.begin(), petal.end());
            ++part;
        }
        return corners;
    }

private:
    std::mt19937 random_;
};

// Polygons of every family in every axis plane and an oblique one, either winding, with corners repeated by
// their point, by their position, or a millionth along the normal away, starting at any corner.
TEST_F(Triangulation, RandomPolygonsOfEveryFamilyAreCutInside) {
    RandomPolygons random{42};
    std::vector<Listing> listings;
    while (listings.size() < 600) {
        const int family = random.Below(5);
        std::vector<Point> corners;
        bool is_weakly_simple = false;
        switch (family) {
            case 0: corners = random.Star({0, 0}, 4 + random.Below(40), 20, 500); break;
            case 1: corners = random.Comb(1 + random.Below(8)); break;
            case 2: corners = random.Spiral(12 + random.Below(30)); break;
            default:
                corners = random.Petals(2 + random.Below(2), 3 + random.Below(8));
                is_weakly_simple = true;
        }
        if (!is_weakly_simple && !IsSimple(corners)) continue;
        std::rotate(corners.begin(), corners.begin() + random.Below(static_cast<int>(corners.size())),
                    corners.end());
        if (random.Below(2) == 0) std::reverse(corners.begin(), corners.end());
        // An axis plane, or one along (2, 1, -1) and (-1, 3, 2), whose normal is (5, -3, 7): there a step
        // along the normal moves every coordinate that the cutting keeps, but by much less than their
        // rounding.
        const int plane = random.Below(4);
        const auto place = [&](Point p, double off) {
            if (plane == 3) {
                return KFbxVector4{2 * p.x - p.y + 5 * off, p.x + 3 * p.y - 3 * off,
                                   -p.x + 2 * p.y + 7 * off};
            }
            const double in_plane[] = {p.x, p.y, off};
            return KFbxVector4{in_plane[plane], in_plane[(plane + 1) % 3], in_plane[(plane + 2) % 3]};
        };
        Listing listing{
            "family " + std::to_string(family) + " polygon " + std::to_string(listings.size()), {}, {}, {}};
        std::vector<int> point_at;  // of the petals' origin, listed by its point once it has one
        for (const Point p : corners) {
            const bool is_origin = is_weakly_simple && IsSame(p, {0, 0});
            if (is_origin && random.Below(2) == 0 && !point_at.empty()) {
                listing.listed.push_back(point_at[0]);
            } else {
                listing.points.push_back(place(p, 0));
                listing.listed.push_back(static_cast<int>(listing.points.size()) - 1);
                if (is_origin) point_at.push_back(listing.listed.back());
            }
            listing.corners.push_back(p);
            if (random.Below(8) != 0) continue;
            const int copy = random.Below(3);
            if (copy != 0) listing.points.push_back(place(p, copy == 1 ? 0 : 1e-6));
            listing.listed.push_back(copy == 0 ? listing.listed.back()
                                               : static_cast<int>(listing.points.size()) - 1);
            listing.corners.push_back(p);
        }
        listings.push_back(std::move(listing));
    }
    ExpectCutInside(listings);
}

}  // namespace
}  // namespace zntkit::loader
