#include <gtest/gtest.h>

#include <numeric>

#include "toolkit/geometry/tessellation/nurbs_evaluator.h"
#include "toolkit/geometry/weighted_link_table.h"

namespace zntkit {
namespace {

using NurbsData = KFBXSurfaceEvaluator::NurbsData;
using Type = KFbxPatchType;
using Numbers = std::vector<double>;
using Points = std::vector<KFbxVector4>;

Points BumpyGrid(int u_count, int v_count) {
    Points points;
    for (int index = 0; index < u_count * v_count; ++index)
        points.emplace_back(index % u_count, index / u_count, index * index % 5);
    return points;
}

struct Grid {
    explicit Grid(KFBXSurfaceEvaluator& evaluator, KFbxWeightedLinkTable* table = nullptr)
        : columns(evaluator.GetUPointCount()), points(columns * evaluator.GetVPointCount()), normals(points) {
        evaluator.SetPointBuffer(points);
        evaluator.SetNormalBuffer(normals);
        EXPECT_TRUE(evaluator.Evaluate(table));
    }

    // From central differences, per sample.
    KFbxVector4 EstimateNormal(int index) const {
        return (points[index + columns] - points[index - columns])
                   .CrossProduct(points[index + 1] - points[index - 1]) /
               4;
    }

    int columns;
    Points points;
    Points normals;
};

// Keeps alive what the evaluator reads.
struct Nurbs {
    Nurbs(int order, int count, Numbers knot_vector, bool closed = false)
        : knots(std::move(knot_vector)),
          points(BumpyGrid(count, count)),
          weights(points.size(), 1.0),
          evaluator(CreateNurbsEvaluator(order, order)) {
        evaluator->SetUClosed(closed);
        evaluator->SetVClosed(closed);
        evaluator->SetControlPoints(points, count, count);
        evaluator->SetNurbsData(NurbsData::kUKnots, knots);
        evaluator->SetNurbsData(NurbsData::kVKnots, knots);
        evaluator->SetNurbsData(NurbsData::kWeights, weights);
    }

    Numbers knots;
    Points points;
    Numbers weights;
    std::unique_ptr<KFBXNURBSurfaceEvaluator> evaluator;
};

TEST(SurfaceEvaluatorTest, EachBasisGivesItsGridSizeAndStartsWhereItShould) {
    struct Case {
        Type type;
        int count;
        bool closed;
        int step;
        int columns;
        double first_x, last_x;
    };
    const Case cases[] = {
        {Type::kBezier, 7, false, 4, 25, 0, 6},        {Type::kBezier, 6, true, 1, 6, 0, 87.0 / 27},
        {Type::kBezierQuadric, 5, false, 4, 17, 0, 4}, {Type::kCardinal, 5, false, 4, 9, 1, 3},
        {Type::kBSpline, 5, true, 1, 5, 1, 5.0 / 6},   {Type::kLinear, 3, false, 1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const Points points = BumpyGrid(c.count, 2);
        const auto evaluator = CreatePatchEvaluator(c.type, Type::kLinear);
        evaluator->SetUClosed(c.closed);
        evaluator->SetUStep(c.step);
        evaluator->SetControlPoints(points, c.count, 2);
        const Grid grid(*evaluator);
        ASSERT_EQ(grid.columns, c.columns);
        EXPECT_NEAR(grid.points.front().x, c.first_x, 1e-12);
        EXPECT_NEAR(grid.points.back().x, c.last_x, 1e-12);
    }
}

TEST(SurfaceEvaluatorTest, PatchNormalsComeFromTangentsOfHalfASample) {
    const Points points = BumpyGrid(4, 4);
    const auto evaluator = CreatePatchEvaluator(Type::kBezier, Type::kCardinal);
    evaluator->SetVTension(0.5);
    evaluator->SetUStep(30);
    evaluator->SetVStep(90);
    evaluator->SetControlPoints(points, 4, 4);
    const Grid grid(*evaluator);
    const int index = 30 * grid.columns + 20;
    EXPECT_LT((grid.normals[index] * 4 - grid.EstimateNormal(index)).Length(),
              grid.normals[index].Length() / 100);
}

TEST(SurfaceEvaluatorTest, PoleGetsOneNormalThatIsNotZero) {
    Points points = BumpyGrid(4, 4);
    std::fill_n(points.begin(), 4, KFbxVector4(1, -1, 0));
    const auto evaluator = CreatePatchEvaluator(Type::kBezier, Type::kBezier);
    evaluator->SetControlPoints(points, 4, 4);
    EXPECT_TRUE(evaluator->IsVStartDegenerate());
    EXPECT_FALSE(evaluator->IsVEndDegenerate() || evaluator->IsUStartDegenerate() ||
                 evaluator->IsUEndDegenerate());
    const Grid grid(*evaluator);
    EXPECT_LT(grid.normals[0].z, -1e-4);
    for (int i = 1; i < grid.columns; ++i)
        EXPECT_TRUE(KFbxVector4EqualXYZ(grid.normals[i], grid.normals[0]));
}

TEST(NurbsEvaluatorTest, UniformPeriodicSurfaceIsTheClosedBSplinePatch) {
    Numbers knots(5 + 7);
    std::iota(knots.begin(), knots.end(), 0.0);
    const Nurbs nurbs(4, 5, knots, true);
    const auto patch = CreatePatchEvaluator(Type::kBSpline, Type::kBSpline);
    patch->SetUClosed(true);
    patch->SetVClosed(true);
    patch->SetControlPoints(nurbs.points, 5, 5);
    EXPECT_EQ(nurbs.evaluator->GetUPointCount(), 20);
    EXPECT_EQ(Grid(*nurbs.evaluator).points, Grid(*patch).points);
}

TEST(NurbsEvaluatorTest, RepeatedKnotMakesNoSpanAndClosedFormReturnsToItsFirstPoint) {
    const Nurbs open(3, 5, {0, 0, 0, 1, 1, 2, 2, 2});
    const Grid grid(*open.evaluator);
    ASSERT_EQ(grid.columns, 9);
    EXPECT_EQ(grid.points[4], open.points[2]);
    EXPECT_EQ(grid.points.back(), open.points.back());

    const Nurbs closed(4, 4, {0, 0, 0, 0, 1, 2, 2, 2, 2}, true);
    closed.evaluator->SetUStep(1000);
    const Grid ring(*closed.evaluator);
    ASSERT_EQ(ring.columns, 2000);
    EXPECT_LT((ring.points[1999] - closed.points[0]).Length(), 0.05);
}

TEST(NurbsEvaluatorTest, RationalSurfaceAgreesWithItsNormalsAndLinksAtAnyScaleOfWeights) {
    constexpr int kStep = 100;
    Nurbs nurbs(4, 4, {0, 0, 0, 0, 1, 1, 1, 1});
    nurbs.weights[5] = 3;
    nurbs.evaluator->SetUStep(kStep);
    nurbs.evaluator->SetVStep(kStep);
    KFbxWeightedLinkTable table(16, (kStep + 1) * (kStep + 1));
    const Grid grid(*nurbs.evaluator, &table);

    const int index = 30 * grid.columns + 20;
    EXPECT_LT((grid.normals[index] - grid.EstimateNormal(index) * kStep * kStep).Length(),
              grid.normals[index].Length() / 100);

    table.Normalize(KFbxWeightedLinkTable::Side::kDestination, true);
    KFbxVector4 blend;
    for (const KFbxWeightedLink& link : table.GetLinks(KFbxWeightedLinkTable::Side::kDestination, index))
        blend += nurbs.points[link.index] * link.weight;
    EXPECT_EQ(blend, grid.points[index]);

    for (double& weight : nurbs.weights)
        weight *= 2;
    const Grid doubled(*nurbs.evaluator);
    EXPECT_EQ(doubled.points, grid.points);
    EXPECT_EQ(doubled.normals, grid.normals);
}

}  // namespace
}  // namespace zntkit
