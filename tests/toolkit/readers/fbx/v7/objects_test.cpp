/*
 * Tests how the objects of a version 7 file become scene objects, and how their properties and
 * connections are filled in. Each test builds the sections in memory, reads them through the
 * fixture, and looks up the results by name, class or index. Good entries are mixed with ones that
 * name unknown types, ids or parents, because the reader is expected to leave those out or fall
 * back to a default and carry on. Objects are tied together by ids, where 0 stands for the root.
 */
#include "tests/toolkit/readers/fbx/v7/fixture.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/layers/elements.h"
#include "toolkit/geometry/layers/layer.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/scene/document/thumbnail.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::test::v7 {
namespace {

using testing::ElementsAre;

ZNT_FBX7_SUITE(Fbx7Objects);

// The matrix is stored row by row with the translation in the last row, at the places 12 to 14.
FbxField Translation(const char* name, double x, double y, double z) {
    return {name, Array<double>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1})};
}

TEST_P(Fbx7Objects, PropertyEntriesCreateFlagAndFillProperties) {
    // A property is not created when its type is unknown or its parent doesn't exist. Names mind
    // letter case, so the two translations are separate properties. Of the two type names in an
    // entry the second, more specific one wins: Specific becomes a string. If that one is unknown
    // the first counts, which makes General an int.
    ASSERT_TRUE(Read(Sections({Model(1, "A",
                                     {P("Odd", "No such type", "", 1),
                                      P("Nowhere|Child", "int", "", 1),
                                      P("Lcl Translation", "Lcl Translation", "", 1.0, 2.0, 3.0),
                                      P("lcl translation", "int", "A+", 4),
                                      P("Grade", "enum", "U", 2, "Low~Medium~High"),
                                      P("Steps", "int", "U", 5, 0.0, 10.0),
                                      {"P", "Specific", "int", "KString", "", "text"},
                                      {"P", "General", "int", "No such type", "", 6}})},
                              {Connect(1, 0)})));
    const auto property = [&](const char* name) {
        return FindNode("A")->RootProperty.FindHierarchical(name);
    };
    EXPECT_FALSE(property("Odd").IsValid());
    EXPECT_FALSE(property("Nowhere|Child").IsValid());
    EXPECT_THAT(property("Lcl Translation").Get<KFbxDouble3>(), ElementsAre(1, 2, 3));
    // The empty flags of the entry take away a flag that would let the translation be animated.
    EXPECT_FALSE(property("Lcl Translation").GetFlag(PropertyFlag::kAnimatable));
    EXPECT_EQ(property("lcl translation").GetFlags(), PropertyFlag::kAnimatable | PropertyFlag::kAnimated);
    // The value 2 counts from 0 in the list that the entry itself brings, Low~Medium~High.
    EXPECT_STREQ(property("Grade").GetEnumValue(property("Grade").Get<int>()), "High");
    EXPECT_EQ(property("Steps").GetMaxLimit(), 10.0);
    EXPECT_EQ(property("Specific").Get<KString>(), "text");
    EXPECT_EQ(property("General").Get<int>(), 6);
}

TEST_P(Fbx7Objects, OnlyDefinedTypesAreReadInTheirFixedOrder) {
    Block types;
    Block objects{Object("Undefined", 100, "Undefined", "")};
    for (const char* type :
         {"Folder", "Clip", "Zebra", "Texture", "Model", "Aardvark", "NodeAttribute", "SceneInfo"}) {
        types.push_back({"ObjectType", type});
        // The size is already 1 at the first pass because of the undefined object, so the ids run
        // from 1 to 8 and none is 0.
        objects.push_back(Object(type, std::ssize(objects), type, ""));
    }
    ASSERT_TRUE(Read({{"Definitions", types}, {"Objects", objects}}));
    std::vector<std::string> names;
    for (const KFbxObject* member : scene->Sources()) {
        names.emplace_back(member->GetName());
    }
    // Zebra and Aardvark, which have no fixed place, keep the order of their definitions and come
    // between the known types. Clip and Folder come last although they are defined first. The
    // first two members are not compared.
    EXPECT_THAT(names, ElementsAre(testing::_, testing::_, "NodeAttribute", "Model", "Texture", "Zebra",
                                   "Aardvark", "Clip", "Folder"));
}

TEST_P(Fbx7Objects, TemplatesGiveWhatAnObjectLeavesOut) {
    const auto defined = [](const char* type, const char* class_name, const FbxField& property) {
        return FbxField{"ObjectType", type,
                        Block{{"PropertyTemplate", class_name, Block{Properties({property})}}}};
    };
    // A takes the mass of 2 from the template, while the 3 in B's own entry overrides it. The
    // second material repeats an id that is already taken, so it adds no object and the count
    // stays 1.
    ASSERT_TRUE(
        Read({{"Definitions",
               Block{defined("Model", "KFbxNode", P("Mass", "double", "", 2.0)),
                     defined("Material", "KFbxSurfacePhong", P("DiffuseFactor", "double", "", 0.25))}},
              {"Objects", Block{Model(1, "A"), Model(2, "B", {P("Mass", "double", "", 3.0)}),
                                Object("Material", 3, "Paint", ""), Object("Material", 3, "Same id", "")}}}));
    EXPECT_EQ(scene->FindNodeByName("A")->RootProperty.FindChild("Mass").Get<double>(), 2.0);
    EXPECT_EQ(scene->FindNodeByName("B")->RootProperty.FindChild("Mass").Get<double>(), 3.0);
    ASSERT_EQ(scene->GetMaterialCount(), 1);
    EXPECT_EQ(scene->GetMaterial(0)->RootProperty.FindChild("DiffuseFactor").Get<double>(), 0.25);
}

TEST_P(Fbx7Objects, ThumbnailsOfATemplatesSizeCountAsCopies) {
    // Static, so that the lambda below can use it without capturing it.
    static constexpr int kSide = 2048;
    // Four bytes per pixel give 4 * 2048 * 2048 = 16777216 bytes, which is 16 MiB per image.
    constexpr std::int64_t kImageBytes = 4LL * kSide * kSide;
    const auto thumbnails = [](int count) {
        Block objects;
        // The objects hold no pixels and no width or height of their own. Their image size comes
        // from the template alone, so a very short file can ask for a lot of memory.
        for (int id = 1; id <= count; ++id)
            objects.push_back(Object("Thumbnail", id, "Preview", "", {{"Format", 1}, {"Size", -1}}));
        const Block sizes{
            Properties({P("CustomWidth", "int", "", kSide), P("CustomHeight", "int", "", kSide)})};
        return Block{{"Definitions", Block{{"ObjectType", "Thumbnail",
                                            Block{{"PropertyTemplate", "KFbxThumbnail", sizes}}}}},
                     {"Objects", objects}};
    };
    ASSERT_TRUE(Read(thumbnails(1)));
    ASSERT_EQ(scene->GetSrcCount<KFbxThumbnail>(), 1);
    EXPECT_EQ(scene->GetSrc<KFbxThumbnail>()->GetSizeInBytes(), kImageBytes);

    // A few lines each, which would otherwise take 16 MiB.
    EXPECT_FALSE(Read(thumbnails(1 + limits::kMinRepeatedBytes / kImageBytes)));
    EXPECT_EQ(ReaderError(), Error::kFileCorrupted);
}

TEST_P(Fbx7Objects, SubTypeThatNamesAForeignClassStillGivesAnObjectOfItsKind) {
    // Both class names exist but belong to another kind of object, so the section's kind decides
    // what is created.
    ASSERT_TRUE(
        Read(Sections({Model(1, "A"), Model(2, "B"), Object("NodeAttribute", 3, "", "KFbxScene"),
                       Object("Geometry", 4, "", "KFbxTexture"), Object("NodeAttribute", 0, "", "Light")},
                      {Connect(1, 0), Connect(2, 0), Connect(3, 1), Connect(4, 2)})));
    EXPECT_NE(FindNode("A")->GetNodeAttribute(), nullptr);
    EXPECT_NE(FindAttribute<KFbxGeometry>("B"), nullptr);
    // Objects 3 and 4 make up the 2, since a geometry is a node attribute too. The light with the
    // id 0 adds nothing, because that id is the root's.
    EXPECT_EQ(scene->RootProperty.GetSrcObjectCountByClass(KFbxNodeAttribute::ClassId), 2);
}

TEST_P(Fbx7Objects, HiddenAndPatchTypesMindLetterCase) {
    ASSERT_TRUE(Read(Sections(
        {Object("Model", 1, "A", "", {{"Hidden", "True"}}), Object("Model", 2, "B", "", {{"Hidden", "true"}}),
         Object("Geometry", 3, "", "Patch", {{"PatchType", "Bezier", "bezier"}, {"Dimensions", 4, 4}})})));
    // Only the spelling True hides a node.
    EXPECT_FALSE(scene->FindNodeByName("A")->GetVisibility());
    EXPECT_TRUE(scene->FindNodeByName("B")->GetVisibility());
    EXPECT_EQ(scene->GetGeometry<KFbxPatch>(0)->GetUType(), KFbxPatchType::kBezier);
    // The lower-case bezier is not recognized, and the direction falls back to linear.
    EXPECT_EQ(scene->GetGeometry<KFbxPatch>(0)->GetVType(), KFbxPatchType::kLinear);
}

TEST_P(Fbx7Objects, MeshTakesTypedArraysAndKeepsTexturesWithoutIds) {
    const auto uses = [](const char* type) { return FbxField{"LayerElement", Block{{"Type", type}}}; };
    // Thirteen numbers make four points, and the 9 left over is dropped. A negative index ends a
    // polygon and stands for its complement: -3 is point 2 and -4 is point 3.
    const Block mesh_fields{
        Properties({P("Mass", "double", "", 2.0)}),
        {"Vertices", Array<double>({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 9})},
        {"PolygonVertexIndex", Array<int>({0, 1, -3, 2, 1, -4})},
        {"LayerElementSmoothing", 0, Block{{"Version", 101}, {"Smoothing", BoolArray({1, 0})}}},
        {"LayerElementTexture", 0, Block{{"BlendMode", "Add"}, {"TextureAlpha", 0.5}}},
        {"Layer", 0, Block{uses("LayerElementSmoothing"), uses("LayerElementTexture")}},
    };
    ASSERT_TRUE(
        Read(Sections({Model(1, "A"), Object("Geometry", 2, "", "Mesh", mesh_fields)}, {Connect(2, 1)})));
    KFbxMesh& mesh = *scene->GetGeometry<KFbxMesh>(0);
    EXPECT_EQ(mesh.RootProperty.FindChild("Mass").Get<double>(), 2.0);
    EXPECT_EQ(mesh.ControlPoints().size(), 4u);
    EXPECT_EQ(mesh.GetPolygonVertex(1, 2), 3);
    EXPECT_THAT(mesh.GetLayer(0)->GetSmoothing()->GetDirectArray().GetItems(), ElementsAre(1, 0));
    // The texture element lists no textures, yet its other values have to survive.
    EXPECT_EQ(mesh.GetLayer(0)->GetTextures(KFbxLayerElementKind::kDiffuseTextures)->GetAlpha(), 0.5);
}

TEST_P(Fbx7Objects, ClustersAndPosesFindTheirNodesById) {
    // The id is negative and too wide for 32 bits, so a reader that narrows ids or takes them as
    // unsigned would lose the bone.
    const Id bone = -(Id{1} << 40);
    const Block cluster_fields{{"Indexes", Array<int>({4, 5})},
                               {"Weights", Array<double>({0.5})},
                               Translation("Transform", 1, 2, 3),
                               Translation("TransformLink", 10, 0, 0),
                               {"AssociateModel", Block{}}};
    const Block pose_fields{{"NbPoseNodes", 3},
                            {"PoseNode", Block{{"Node", Id{99}}}},
                            {"PoseNode", Block{{"Node", bone}, Translation("Matrix", 7, 0, 0)}}};
    // The pose and the cluster stand before the node they refer to, so their ids can be resolved
    // only once the objects have been read.
    ASSERT_TRUE(Read(Sections({Object("Pose", 3, "", "BindPose", pose_fields),
                               Object("Deformer", 2, "", "Cluster", cluster_fields), Model(bone, "Bone")},
                              {Connect(bone, 2)})));
    const KFbxCluster& cluster = *scene->GetSrc<KFbxCluster>();
    EXPECT_EQ(cluster.GetLink(), scene->FindNodeByName("Bone"));
    // There are two indexes but one weight, and the missing weight becomes 0.
    EXPECT_THAT(cluster.GetControlPointWeights(), ElementsAre(0.5, 0));
    // The file holds the transform relative to the link. Multiplied by the link's matrix, the x of
    // 1 becomes 1 + 10 = 11.
    EXPECT_EQ(cluster.GetStoredMatrices().transform.GetT().x, 11);
    // The block for the associate model holds no matrix, and the result is that of the link.
    EXPECT_EQ(cluster.GetStoredMatrices().associate_model.GetT().x, 10);
    // The file announces three entries and brings two, one of them for an unknown node, so a
    // single entry is left.
    ASSERT_EQ(scene->GetPose(0)->GetCount(), 1);
    EXPECT_EQ(scene->GetPose(0)->GetNode(0), cluster.GetLink());
    EXPECT_EQ(scene->GetPose(0)->GetMatrix(0)[3][0], 7);
}

TEST_P(Fbx7Objects, CharacterIsOnlyCreatedAndAPoseWithoutItsSceneIsDropped) {
    ASSERT_TRUE(Read(Sections(
        {Model(1, "A"), Object("Constraint", 2, "Hero", "Character"), Object("Pose", 3, "", "CharacterPose"),
         Object("ControlSetPlug", 4, "", "ControlSetPlug"), Object("ControlSetPlug", 5, "", "Other")},
        {Connect(1, 0), Connect(2, 1)})));
    EXPECT_EQ(scene->GetCharacterCount(), 1);
    // The character exists, but its connection to the node is not made.
    EXPECT_EQ(FindNode("A")->RootProperty.GetSrcObjectCountByClass(BuiltInClass::KFbxCharacter), 0);
    EXPECT_EQ(scene->GetCharacterPoseCount(), 0);
    // Of the two plugs only the one with the matching sub type is created.
    EXPECT_EQ(scene->GetControlSetPlugCount(), 1);
}

TEST_P(Fbx7Objects, ConnectionsJoinPropertiesAndTheDocumentOnce) {
    const Block slots{P("Slots", "Compound", ""), P("Slots|In", "object", ""), P("Out", "double", "", 1.0)};
    const FbxField to_property{"C", "OP", Id{2}, Id{1}, "Slots|In"};
    // A connection names its source first. Connecting 1 to 2 after 2 to 1 would close a loop, so B
    // has to stay the only child of A. The last entry has an unknown kind and is ignored, or it
    // could have moved B to the root.
    ASSERT_TRUE(
        Read(Sections({Model(1, "A", slots), Model(2, "B", slots)}, {Connect(1, 0),
                                                                     Connect(2, 1),
                                                                     Connect(1, 2),
                                                                     to_property,
                                                                     to_property,
                                                                     {"C", "EP", Id{2}, "Slots|In"},
                                                                     {"C", "PP", Id{1}, "Out", Id{2}, "Out"},
                                                                     {"C", "XX", Id{2}, Id{0}}})));
    ASSERT_THAT(ChildNames(FindNode("A")), ElementsAre("B"));
    const KFbxPropertyHandle a = FindNode("A")->RootProperty;
    const KFbxPropertyHandle b = FindNode("B")->RootProperty;
    // The same connection is listed twice but made once.
    EXPECT_EQ(a.FindHierarchical("Slots|In").GetSrcObjectCountByClass(KFbxNode::ClassId), 1);
    // An entry of the kind EP has no second object: the document itself becomes the source of B's
    // property.
    EXPECT_TRUE(b.FindHierarchical("Slots|In").IsConnectedSrcObject(scene));
    EXPECT_TRUE(b.FindChild("Out").IsConnectedSrcProperty(a.FindChild("Out")));
}

}  // namespace
}  // namespace zntkit::test::v7
