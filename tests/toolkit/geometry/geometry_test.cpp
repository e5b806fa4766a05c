/*
 * Exercises what a geometry holds besides its points: deformers, named shapes with their weight
 * curves, pivot, bounds and textures. Shapes can be added without a node, but their weight
 * channels live in takes and need a node that carries the geometry, which Attach supplies. Refused
 * calls return -1 or null and leave a text in the last error, so several tests check both.
 */
#include "toolkit/geometry/geometry.h"

#include "tests/support/scene_fixture.h"
#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_node.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

class GeometryTest : public SceneLayerTest {
protected:
    KFbxNode* Attach(KFbxGeometry* target) {
        auto* node = Make<KFbxNode>();
        node->SetNodeAttribute(target);
        return node;
    }

    KFbxGeometry* geometry = Make<KFbxGeometry>("geometry");
};

TEST_F(GeometryTest, DeformersAreCountedAndFoundByType) {
    auto* skin = Make<KFbxSkin>();
    EXPECT_EQ(geometry->AddDeformer(nullptr), -1);
    EXPECT_EQ(geometry->AddDeformer(Make<KFbxSkin>()), 0);
    EXPECT_EQ(geometry->AddDeformer(Make<KFbxDeformer>()), 1);
    EXPECT_EQ(geometry->AddDeformer(skin), 2);
    EXPECT_EQ(geometry->GetDeformerCountByType(KFbxDeformerType::kSkin), 2);
    EXPECT_EQ(geometry->GetDeformerCountByType(KFbxDeformerType::kBase), 3);
    // With a type given, the index counts only deformers of that type. The skins sit at 0 and 2,
    // so skin 1 is the deformer at 2, and once that is removed skin 1 no longer exists.
    EXPECT_EQ(geometry->GetDeformer(1, KFbxDeformerType::kSkin), skin);
    EXPECT_EQ(geometry->RemoveDeformer(2), skin);
    EXPECT_EQ(geometry->GetDeformer(1, KFbxDeformerType::kSkin), nullptr);
    EXPECT_STREQ(geometry->GetLastErrorString(), "Parameter out of range.");
}

TEST_F(GeometryTest, RefusesShapesThatAreMissingRepeatedOrBadlyNamed) {
    auto* smile = Make<KFbxShape>();
    auto* other = Make<KFbxShape>();
    ASSERT_EQ(geometry->AddShape(smile, "Smile"), 0);
    const struct {
        KFbxShape* shape;
        const char* name;
        const char* error;
    } cases[] = {
        {nullptr, "Frown", "Parameter is NULL."},   {smile, "Frown", "Shape already added."},
        {other, "", "Shape name is invalid."},      {other, "Smile", "Shape name is already used."},
        {other, nullptr, "Shape name is invalid."},
    };
    for (const auto& [shape, name, error] : cases) {
        EXPECT_EQ(geometry->AddShape(shape, name), -1);
        EXPECT_STREQ(geometry->GetLastErrorString(), error);
    }
    // A single space is accepted as a name; only the null and the empty one count as invalid. The
    // refused attempts took no place, so this shape gets index 1.
    EXPECT_EQ(geometry->AddShape(other, " "), 1);
}

TEST_F(GeometryTest, ShapesGetWeightChannelsOnceThereIsANode) {
    // This shape is added before any node exists, so it has no channel, and asking to create one
    // fails as well.
    geometry->AddShape(Make<KFbxShape>(), "Early");
    EXPECT_EQ(geometry->GetShapeChannel(0, true, "Default"), nullptr);
    EXPECT_STREQ(geometry->GetLastErrorString(), "No shape curve found.");

    Attach(geometry)->CreateTakeNode("Walk");
    geometry->CreateTakeNode("Walk");
    // The early shape did not gain a channel when the node arrived; it appears only when a call
    // asks for its creation.
    EXPECT_EQ(geometry->GetShapeChannel(0, false, "Walk"), nullptr);
    EXPECT_NE(geometry->GetShapeChannel(0, true, "Walk"), nullptr);
    geometry->AddShape(Make<KFbxShape>(), "Second");
    geometry->AddShape(Make<KFbxShape>(), "Third");
    // Shapes added while a node is attached get a channel at once in both takes, so the lookup
    // succeeds here without the flag for creation.
    for (const char* take : {"Default", "Walk"}) {
        const KFCurve* curve = geometry->GetShapeChannel("Third", false, take);
        ASSERT_NE(curve, nullptr) << take;
        EXPECT_EQ(curve->GetColor(), (KFCurve::Color{0, 0, 1}));
    }
}

TEST_F(GeometryTest, OldShapeChannelsMoveToTheShapesNameExceptOnMeshes) {
    const struct {
        KFbxGeometry* target;
        const char* old_name;
        bool moves;
    } cases[] = {
        {geometry, "Smile (Shape)", true},
        {Make<KFbxGeometry>(), "Shape 01 (Shape)", true},
        {Make<KFbxMesh>(), "Smile (Shape)", false},
    };
    // The second old name does not contain the shape's name, yet its keys still move to Smile. The
    // mesh gets the same data as the first case and has to come out unchanged.
    for (const auto& [target, old_name, moves] : cases) {
        Attach(target);
        target->AddShape(Make<KFbxShape>(), "Smile");
        KFCurveNode* channels = target->RootProperty.FindChild("Smile").GetKFCurveNode(true, "Default");
        channels->FindOrCreateChannel(old_name, true)->GetCurve()->KeyAdd(KTime(), KFCurveKey());
        // This channel exists before the migration and has no keys, so one key in it afterwards
        // can only have come from the old channel. Where keys move, the old channel must also be
        // gone.
        const KFCurveNode* renamed = channels->FindOrCreateChannel("Smile", true);
        target->MigrateShapeChannels("Default");
        EXPECT_EQ(renamed->GetCurve()->KeyGetCount(), moves ? 1 : 0) << old_name;
        EXPECT_EQ(channels->FindIndexByName(old_name) < 0, moves) << old_name;
    }
}

TEST_F(GeometryTest, ACopyOwnsItsDeformersShapesAndPivot) {
    auto* shape = Make<KFbxShape>();
    shape->SetControlPointAt({1, 2, 3}, 0);
    geometry->AddShape(shape, "Smile");
    geometry->AddDeformer(Make<KFbxSkin>());
    geometry->GetDeformer(0)->ConnectSrcObject(Make<KFbxCluster>());
    geometry->SetPivot({{1, 2, 3}, kZeroVector, kUnitScaling});
    geometry->BBoxMax.Set({4, 5, 6});

    KFbxGeometry* copy = geometry->TypedClone(nullptr, CloneType::kCopy);
    // Counted after the clone was made, so copying onto it again must not leave a second set of
    // shapes, skins and clusters behind.
    const int object_count = manager->GetObjectCount();
    copy->Copy(*geometry);
    EXPECT_EQ(manager->GetObjectCount(), object_count);
    // The sources are destroyed before the copy is read, so the values below must come from
    // objects that the copy owns.
    geometry->Destroy();
    shape->Destroy();

    EXPECT_STREQ(copy->GetShapeName(0), "Smile");
    EXPECT_EQ(copy->GetShape(0)->ControlPoints()[0], KFbxVector4(1, 2, 3));
    EXPECT_EQ(KFbxObjectCast<KFbxSkin>(copy->GetDeformer(0))->GetClusterCount(), 1);
    EXPECT_EQ(copy->GetPivot().GetT(), KFbxVector4(1, 2, 3));
    EXPECT_EQ(copy->BBoxMax.Get(), (KFbxDouble3{4, 5, 6}));
}

TEST_F(GeometryTest, ShapesAndTexturesFollowIntoTheFirstDocumentOnly) {
    KFbxObject* first = manager->CreateObject(BuiltInClass::KFbxDocument, "first");
    KFbxObject* second = manager->CreateObject(BuiltInClass::KFbxDocument, "second");
    auto* shape = Make<KFbxShape>();
    auto* diffuse = Make<KFbxTexture>();
    auto* normal_map = Make<KFbxTexture>();
    geometry->AddShape(shape, "Smile");
    geometry->GetOrAddLayerTexture(diffuse, 0, KFbxLayerElementKind::kDiffuseTextures);
    geometry->GetOrAddLayerTexture(normal_map, 0, KFbxLayerElementKind::kNormalMapTextures);

    // The geometry takes a document once; a second one is refused and the first stays. The shape
    // and the diffuse texture follow it, but the normal map texture does not.
    EXPECT_TRUE(geometry->SetDocument(first));
    EXPECT_FALSE(geometry->SetDocument(second));
    EXPECT_EQ(geometry->GetDocument<KFbxObject>(), first);
    EXPECT_EQ(shape->GetDocument<KFbxObject>(), first);
    EXPECT_EQ(diffuse->GetDocument<KFbxObject>(), first);
    EXPECT_EQ(normal_map->GetDocument<KFbxObject>(), nullptr);
}

}  // namespace
}  // namespace zntkit
