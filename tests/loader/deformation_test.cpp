/*
 * Covers what moves a mesh's points after it is built: vertex caches, skins, poses and shapes. The
 * cache tests run once for each mesh layout and go the whole way, from a file through
 * PrepareVertexCaches, which opens it, to Build and Advance and the vertices of the record. The
 * blending tests skip the builder and call the functions on a copy of the control points, which
 * are changed in place. Poses are checked by the global matrix they give a node.
 */
#include <cmath>

#include "loader/conversion/node_matrices.h"
#include "loader/deformation/blending.h"
#include "loader/deformation/vertex_cache.h"
#include "loader/scene_preparation.h"
#include "tests/loader/conversion_fixture.h"
#include "tests/support/node_fixture.h"
#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::loader {
namespace {

// The fixture's five points, lifted to a height.
template <typename Real>
std::vector<Real> SquareAt(Real z) {
    // Five points as x, y, z in a row. The fifth loses its own height of 5 and lies level with the
    // others.
    return {0, 0, z, 2, 0, z, 2, 2, z, 0, 2, z, 1, 1, z};
}

class VertexCache : public ConversionTest, public testing::WithParamInterface<S3DMeshLayout> {
protected:
    // Still is added first, so it becomes mesh 0 of the frame and Cloth mesh 1. It has no deformer
    // and shows that a cache leaves other meshes alone.
    VertexCache() {
        settings.layout = GetParam();
        settings.bounding_boxes = true;
        AddNode("Still", MakeMesh());
        AddNode("Cloth", mesh);
        mesh->AddDeformer(deformer);
        deformer->SetActive(true);
    }

    // The file has to be written before this call, because PrepareVertexCaches looks for it at
    // once and switches the deformer off if it is missing.
    void Attach(const char* name) {
        KFbxCache* cache = KFbxCache::CreateInScene(scene, "");
        cache->SetCacheFileName(name, folder.Path(name));
        deformer->SetCache(cache);
        PrepareVertexCaches(*scene);
    }

    const S3DMesh& Cloth() const { return frame->meshes[1]; }
    // An indexed mesh holds one vertex for each control point, so this is vertex 3. With groups
    // the corner is the end of the second triangle of the fan, 0, 2, 3.
    const S3DVertex& FourthCorner() const {
        return Cloth().vertices ? Cloth().vertices[3] : Cloth().groups->triangles[1].vertices[2];
    }

    // As each loader holds it, so that the buffer of samples goes with the test.
    const VertexCacheSamples samples;
    test::TempFolder folder;
    // Point 9 does not exist, so the first polygon gives no triangle. The square is then polygon 1
    // but still owns triangles 0 and 1, and a mix-up of the two counts would show.
    KFbxMesh* mesh = MakeMesh({{0, 9, 1}, {0, 1, 2, 3}});
    KFbxVertexCacheDeformer* deformer = KFbxVertexCacheDeformer::CreateInScene(scene, "");
};

INSTANTIATE_TEST_SUITE_P(, VertexCache, testing::Values(S3DMeshLayout::kGroups, S3DMeshLayout::kIndexed));

TEST_P(VertexCache, PC2FilePlaysTheNearestSampleCountedFromItsStartFrame) {
    std::vector<std::vector<float>> samples;
    for (int sample = 0; sample < 30; ++sample) {
        samples.push_back(SquareAt(100.0f + static_cast<float>(sample)));
    }
    // The upper-case extension must be recognised like the lower-case one.
    folder.Write("wave.PC2", test::Pc2File(samples, 10));
    Attach("wave.PC2");

    // At 30 frames per second this is frame 6, before the start frame 10, so the first sample is
    // held.
    Build(0.2);
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 100));
    Advance(1.0);
    // Frame 30 less the start frame 10 is sample 20, at height 120.
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 120));
    // Groups get the normal of the moved triangle without scaling it to length 1: its length 4 is
    // twice the triangle's area. Indexed vertices have none here.
    EXPECT_THAT(FourthCorner().normal, Floats(0, 0, GetParam() == S3DMeshLayout::kGroups ? 4 : 0));
    EXPECT_THAT(Cloth().bboxMin, Floats(0, 0, 120));
    EXPECT_TRUE(Cloth().deformed);
    EXPECT_FALSE(frame->meshes[0].deformed);

    // Frame 30.6 lies 20.6 samples in, which rounds to 21. The record keeps the time that was
    // asked for, not that of the sample.
    Advance(1.02);
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 121));
    EXPECT_EQ(Cloth().cacheTime, KTime::FromSeconds(1.02).GetTicks());
    // The mesh stays where it was last put, at 121, and does not jump to the last sample at 129.
    Advance(60.0);  // past the last sample
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 121));
}

TEST_P(VertexCache, PolygonKeepsTheCutsOfItsFirstPointsWhereverTheCacheMovesThem) {
    // The dart bends back at its fourth corner first, and at its first one later, which alone would cut it
    // along the other diagonal.
    const std::vector<float> first{0, 0, 0, 4, 2, 0, 0, 4, 0, 1, 2, 0, 9, 9, 9};
    const std::vector<float> later{1, 2, 0, 0, 0, 0, 4, 2, 0, 0, 4, 0, 9, 9, 9};
    mesh->AdoptControlPoints({{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}, {9, 9, 9}});
    // Each vertex tells its control point by its red.
    auto* colors = KFbxLayerElementVertexColor::Create(mesh);
    colors->SetMappingMode(KFbxLayerElementMappingMode::kByControlPoint);
    for (const double red : {0.0, 0.1, 0.2, 0.3, 0.4})
        colors->GetDirectArray().Add({red, 0, 0});
    mesh->GetLayer(0)->SetVertexColors(colors);
    folder.Write("dart.pc2", test::Pc2File({first, later}));
    Attach("dart.pc2");

    Build();
    // One frame on is the second sample.
    Advance(1.0 / 30);
    const auto vertices = [&] {
        // The dart's own, without the fifth point, which no polygon colours.
        if (Cloth().vertices) return std::vector(Cloth().vertices, Cloth().vertices + 4);
        std::vector<S3DVertex> corners;
        for (const S3DTriangle& triangle : Triangles(*Cloth().groups))
            corners.insert(corners.end(), std::begin(triangle.vertices), std::end(triangle.vertices));
        return corners;
    }();
    ASSERT_FALSE(vertices.empty());
    for (const S3DVertex& vertex : vertices) {
        // A red of 0.3 times 10 may land just beside 3, so it is rounded and not cut off. The
        // colour still names the control point that the vertex was built from, so its position has
        // to be that point's later one.
        const auto point = static_cast<std::size_t>(std::lround(vertex.color[0] * 10));
        EXPECT_THAT(vertex.position, Floats(later[3 * point], later[3 * point + 1], later[3 * point + 2]));
    }
}

TEST_P(VertexCache, ChannelCachePlaysBetweenItsSamples) {
    const test::CacheChannel channel{
        .name = "cloth", .samples = {{0, SquareAt(0.0)}, {6000, SquareAt(10.0)}}, .rate = 6000};
    test::ChannelCache{.channels = {channel}}.WriteTo(folder, "cloth");
    Attach("cloth.xml");
    Build();
    Advance(0.5);
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 5));
}

TEST_P(VertexCache, DeformerWithoutACacheOrAFileLeavesTheMeshAsBuilt) {
    // The deformer is active but has no cache yet, which must be harmless for the call and for the
    // Build after it.
    PrepareVertexCaches(*scene);
    Build();
    EXPECT_FALSE(Cloth().deformed);

    Attach("missing.pc2");
    EXPECT_FALSE(deformer->IsActive());
    Build();
    EXPECT_THAT(FourthCorner().position, Floats(0, 2, 0));
}

// Every node of the scene counts, also one that hangs under no other node, and a deformer is switched off
// once for all the nodes that share its geometry.
TEST_P(VertexCache, EveryNodeOfTheSceneHasItsCacheOpened) {
    KFbxMesh* aside_mesh = MakeMesh();
    KFbxVertexCacheDeformer* aside = KFbxVertexCacheDeformer::CreateInScene(scene, "");
    aside_mesh->AddDeformer(aside);
    aside->SetActive(true);
    KFbxCache* cache = KFbxCache::CreateInScene(scene, "");
    cache->SetCacheFileName("missing.pc2", folder.Path("missing.pc2"));
    aside->SetCache(cache);
    KFbxNode::CreateInScene(scene, "Aside")->SetNodeAttribute(aside_mesh);
    AddNode("Twin", mesh);

    // Nothing has written wave.pc2 here, so both caches lack their file. Attach must come last,
    // since it is what prepares the caches of the nodes added above.
    Attach("wave.pc2");
    EXPECT_FALSE(aside->IsActive());
    EXPECT_FALSE(deformer->IsActive());
}

class Blending : public ConversionTest {
protected:
    std::vector<KFbxVector4> Points() const {
        return {mesh->ControlPoints().begin(), mesh->ControlPoints().end()};
    }

    KFbxMesh* mesh = MakeMesh();
    KFbxNode* node = AddNode("Mesh", mesh);
};

TEST_F(Blending, SkinMovesPointsWithTheirLinkAsItsModeSays) {
    KFbxNode* bone = AddNode("Bone");
    bone->SetLclTranslation({0, 0, 8});
    KFbxSkin* skin = KFbxSkin::CreateInScene(scene, "");
    KFbxCluster* cluster = KFbxCluster::CreateInScene(skin, "");
    mesh->AddDeformer(skin);
    cluster->SetLink(bone);
    // The mesh has points 0 to 4, so 5 and -1 have to be skipped. Point 1 has a total weight of
    // 0.25: normalizing makes that 1 and moves it the full 8, while the other two modes move it
    // 0.25 * 8 = 2.
    cluster->AdoptControlPoints({1, 5, -1}, {0.25, 1, 1});

    for (const auto& [mode, height] :
         {std::pair{KFbxClusterLinkMode::kNormalize, 8.0}, std::pair{KFbxClusterLinkMode::kAdditive, 2.0},
          std::pair{KFbxClusterLinkMode::kTotalOne, 2.0}}) {
        cluster->SetLinkMode(mode);
        // A fresh copy for each mode, because ApplySkin moves the points it is given.
        std::vector<KFbxVector4> points = Points();
        ApplySkin(kIdentityMatrix, *mesh, KTime{}, points, nullptr);
        EXPECT_TRUE(IsNear(points[1], {2, 0, height}));
        EXPECT_TRUE(IsNear(points[2], {2, 2, 0}));
    }
}

TEST_F(Blending, LocalPoseEntriesStandOnTheirParents) {
    node->SetLclRotation({0, 0, 90});
    KFbxNode* arm = AddNode("Arm", nullptr, node);
    KFbxNode* hand = AddNode("Hand", nullptr, arm);
    KFbxPose* pose = KFbxPose::CreateInScene(scene, "");
    for (KFbxNode* posed : {arm, hand}) {
        pose->Add(posed, KFbxGeneralMatrix{KFbxAffineMatrix{{1, 0, 0}, kZeroVector, kUnitScaling}}, true);
    }
    EXPECT_THAT(CollectScenePoses(*scene), testing::ElementsAre(pose));
    // Node is not in the pose and keeps its own quarter turn. The hand is 1 + 1 = 2 along the
    // arm's x axis, which that turn brings to (0, 2, 0).
    EXPECT_TRUE(IsNear(ComputeNodeGlobalMatrixFromParents(*hand, KTime{}, pose).GetT(), {0, 2, 0}));
    pose->SetIsBindPose(true);
    // In a bind pose the hand's entry counts as it stands, without the parents.
    EXPECT_TRUE(IsNear(ComputeNodeGlobalMatrixFromParents(*hand, KTime{}, pose).GetT(), {1, 0, 0}));
}

TEST_F(Blending, ShapesAddUpFromTheUnmovedPointsEvenWhenShort) {
    for (const char* name : {"Smile", "Frown"}) {
        KFbxShape* shape = Make<KFbxShape>();
        // One point for a mesh of five, so the points after it must stay where they are.
        shape->AdoptControlPoints({{0, 0, 10}});
        mesh->AddShape(shape, name);
        Animate(mesh->RootProperty.FindChild(name), nullptr, 0, 100);
    }
    std::vector<KFbxVector4> points = Points();
    ApplyShapes(*mesh, KTime::FromSeconds(0.25), points);
    // At a quarter of the second each shape has a weight of 25 percent and adds 2.5. Were the
    // second measured from the point the first had already moved, the height would be 4.375.
    EXPECT_TRUE(IsNear(points[0], {0, 0, 5}));
    EXPECT_TRUE(IsNear(points[1], {2, 0, 0}));
}

}  // namespace
}  // namespace zntkit::loader
