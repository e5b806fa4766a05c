/*
 * Builds small FBX 6 scenes out of field literals, reads them and checks which objects,
 * properties, connections, poses and characters come out. A test hands its objects, and where
 * needed its connections, to Scene, passes the result to Read, and then fetches objects by their
 * bare name, so Model::A is looked up as A. Read stands first under ASSERT_TRUE because the
 * lookups after it dereference what they find. Many rows are odd or broken, and the read must
 * still succeed while such a row is dropped or corrected.
 */
#include "tests/toolkit/readers/fbx/v6/fixture.h"
#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/object/property/blob.h"
#include "toolkit/object/property/date_time.h"
#include "toolkit/object/property/distance.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::test::fbx6 {
namespace {

using testing::ElementsAre;

using Fbx6Objects = Fbx6Test;
// Fbx6Objects is an alias, so these tests share the Fbx6Test fixture under a suite name of their
// own. A TEST_P body runs just for suites that are instantiated.
ZNT_IN_BOTH_ENCODINGS(Fbx6Objects);

// A property row is name, type, flags and value, followed by what the type adds: limits for Mass,
// the list of names for Gear, the unit for Reach.
TEST_P(Fbx6Objects, PropertiesAreCreatedWithTheirFlagsValuesAndLimits) {
    ASSERT_TRUE(Read(Scene({Model(
        "A", "Null",
        {{"ObjectFlags", 5},
         Properties({Property("Mass", "double", "A+U", 2.5, 1.0, 9.0),
                     Property("Gear", "enum", "U", 2, "Low~Mid~High"), Property("Rig", "Compound", ""),
                     Property("Rig|Note", "KString", "", "hello"),
                     Property("Gone|Note", "KString", "", "lost"), Property("Odd", "NoSuchType", "", 1),
                     Property("Reach", "Distance", "", 3.5f, "m"),
                     Property("Born", "DateTime", "", "31/12/2009 23:59:59.999"),
                     Property("Lcl Scaling", "double", "", 1.0, 2.0, 3.0)})})})));
    const KFbxNode& node = *Member("A");
    const auto find = [&](const char* name) { return node.RootProperty.FindHierarchical(name); };
    // The letters A+U turn into the animatable channel flag and the user flag.
    EXPECT_EQ(find("Mass").GetFlags(), PropertyFlag::kAnimatableChannel | PropertyFlag::kUser);
    EXPECT_THAT(
        (std::vector{find("Mass").Get<double>(), find("Mass").GetMinLimit(), find("Mass").GetMaxLimit()}),
        ElementsAre(2.5, 1, 9));
    // The stored 2 is a zero-based index into Low~Mid~High, so Low is 0, Mid is 1 and High is 2.
    EXPECT_STREQ(find("Gear").GetEnumValue(find("Gear").Get<int>()), "High");
    EXPECT_EQ(find("Rig|Note").Get<KString>(), "hello");
    // A bar separates parent from child. Rig is declared before Rig|Note and can take it, but no
    // parent is made up for Gone|Note. An unknown type costs just its own property, since Reach
    // and Born behind it are still read.
    EXPECT_FALSE(find("Gone").IsValid() || find("Odd").IsValid());
    EXPECT_EQ(find("Reach").Get<KFbxDistance>(), KFbxDistance(3.5f, "m"));
    EXPECT_EQ(find("Born").Get<KFbxDateTime>(), KFbxDateTime(31, 12, 2009, 23, 59, 59, 999));
    EXPECT_EQ(node.GetLclScaling(), KFbxVector4(1, 2, 3));
    EXPECT_FALSE(node.LclScaling.GetFlag(PropertyFlag::kAnimatable));
    // The 5 from the file is combined with the flag for loaded content and does not replace it.
    EXPECT_EQ(node.GetObjectFlags(), KFbxObject::kContentLoadedFlag | 5);
}

TEST_P(Fbx6Objects, BlobIsCutOrFilledToItsSizeUnlessTheFileCouldNotHoldIt) {
    // The value arrives in pieces over two BinaryData fields. Joined in order, abc, def and ghi
    // make nine bytes, and the stated size is applied to that.
    const auto blob = [](const char* name, int size) {
        return Property(name, "Blob", "", size,
                        Block{{"BinaryData", Raw("abc"), Raw(""), Raw("def")}, {"BinaryData", Raw("ghi")}});
    };
    // Negative is declared twice. The size of 3 gives it bytes first, so the check below shows
    // that the later -1 takes them away, not that the property was never filled.
    ASSERT_TRUE(Read(Scene({Model("A", "Null",
                                  {Properties({blob("Cut", 7), blob("Filled", 11), blob("Absurd", INT_MAX),
                                               blob("Negative", 3), blob("Negative", -1)})})})));
    const auto bytes = [&](const char* name) {
        const auto value = Member("A")->RootProperty.FindChild(name).Get<KFbxBlob>();
        // The size is tested before the data is touched, so an empty blob never has its pointer
        // read.
        return value.GetSize() > 0 ? std::string(static_cast<const char*>(value.GetData()), value.GetSize())
                                   : "";
    };
    EXPECT_EQ(bytes("Cut"), "abcdefg");
    // Eleven is two more than the nine bytes present, so two zero bytes are added. The length is
    // passed because a string made from the literal alone would end at the first zero.
    EXPECT_EQ(bytes("Filled"), std::string("abcdefghi\0\0", 11));
    // A file this small could not hold INT_MAX bytes, so this blob is not padded with zeros the
    // way Filled is.
    EXPECT_EQ(bytes("Absurd"), "");
    EXPECT_EQ(bytes("Negative"), "");
}

TEST_P(Fbx6Objects, TemplateGivesWhatAnObjectDoesNotSet) {
    const auto moved = [](double x) {
        return Property("Lcl Translation", "Lcl Translation", "A+", x, 0.0, 0.0);
    };
    // The sections are spelled out here because the test depends on what Definitions contains.
    ASSERT_TRUE(Read(
        {{"Definitions", Block{{"ObjectType", "Model",
                                Block{{"PropertyTemplate", "KFbxNode",
                                       Block{Properties({moved(5), Property("Intensity", "Number", "", 30.0),
                                                         Property("Team", "int", "", 4)})}}}}}},
         {"Objects", Block{Model("Plain", "Light"),
                           Model("Own", "Null", {Properties({moved(1)})}),
                           {"Material", "Material::Undeclared", "", Block{}}}}}));
    // Plain sets no translation and gets the 5 of the template, while Own gives 1, which wins.
    EXPECT_EQ(Member("Plain")->GetLclTranslation().x, 5);
    EXPECT_EQ(Member("Own")->GetLclTranslation().x, 1);
    // Own has a Properties block without Team, so the template fills in single properties, not
    // just whole missing blocks.
    EXPECT_EQ(Member("Own")->RootProperty.FindChild("Team").Get<int>(), 4);
    // The template describes the node, yet the light is what uses Intensity, so the value has to
    // be passed on to the attribute.
    EXPECT_EQ(Member("Plain")->GetLight()->Intensity.Get(), 30);
    // What the node got from the template and handed over is destroyed, which leaves it in the node.
    EXPECT_TRUE(Member("Plain")->RootProperty.FindChild("Intensity").IsValid());
    // Definitions lists Model and no other type, so the Material in Objects is passed over.
    EXPECT_EQ(scene->GetMaterialCount(), 0);
}

TEST_P(Fbx6Objects, ModelFieldsReachTheNodeAndItsAttribute) {
    // A channel without keys, which carries nothing but a constant value.
    const auto channel = [](const char* name, double value) { return Curve(name, {}, value); };
    ASSERT_TRUE(Read(
        Scene({Model("Bone", "LimbNode",
                     {{"Hidden", "TRUE"}, {"Shading", 'Y'}, {"Culling", "CullingOnCW"}, {"Size", 0.5}}),
               Model("Dot", "IKEffector",
                     {{"Channel", "Color", Block{channel("X", 0.25), channel("Z", 0.75)}},
                      {"IKReachRotation", 40.0}}),
               Model("Spot", "Light", {{"LightTypeVersion", 202}, {"ConeAngle", 20.0}, {"LightType", 2}}),
               Model("Producer Front", "Camera",
                     {{"Position", 0.0, 0.0, 40.0},
                      Properties({Property("Position", "Vector", "", 7.0, 7.0, 7.0)})})})));
    const KFbxNode& bone = *Member("Bone");
    EXPECT_FALSE(bone.GetVisibility());
    EXPECT_EQ(bone.GetShadingMode(), ShadingMode::kLit);
    EXPECT_EQ(bone.GetCullingMode(), CullingMode::kClockwise);
    // The size is scaled by 100 on its way to the skeleton: 0.5 in the file becomes 50.
    EXPECT_EQ(bone.GetSkeleton()->Size.Get(), 50);
    // The file has no Y channel, so the middle component is 0.
    EXPECT_THAT(Member("Dot")->GetMarker()->Color.Get(), ElementsAre(0.25, 0, 0.75));
    EXPECT_EQ(Member("Dot")->GetMarker()->GetDefaultIKReachRotation(), 40);
    EXPECT_EQ(Member("Spot")->GetLight()->ConeAngle.Get(), 20);
    EXPECT_EQ(Member("Spot")->GetLight()->LightType.Get(), LightKind::kSpot);
    // This camera has Position both as a plain field and as a property, and the field's 0, 0, 40
    // wins over 7, 7, 7.
    EXPECT_THAT(Member("Producer Front")->GetCamera()->Position.Get(), ElementsAre(0, 0, 40));
}

TEST_P(Fbx6Objects, AttributesAreSharedByNameOrByConnection) {
    const FbxField named{"NodeAttributeName", "Geometry::Shared"};
    ASSERT_TRUE(Read(Scene({Model("A", "Mesh", {named, Properties({Property("Own", "int", "N", 1)})}),
                            Model("B", "Mesh", {named, Properties({Property("Own", "int", "N", 2)})}),
                            Model("C", "NurbsSurface"),
                            {"Geometry", "Geometry::Loose", "Mesh", Block{}}},
                           {Connect("Geometry::Loose", "Model::C")})));
    // The second model to name Geometry::Shared gets the mesh that was made for the first one.
    EXPECT_EQ(Member("A")->GetMesh(), Member("B")->GetMesh());
    // A comes first and its 1 stays. B's 2 is not written over the mesh they share.
    EXPECT_EQ(Member("B")->GetMesh()->RootProperty.FindChild("Own").Get<int>(), 1);
    // C is declared as a NurbsSurface but ends up with the connected mesh, so the connection
    // decides which attribute it holds.
    EXPECT_EQ(Member("C")->GetNodeAttribute(), Member<KFbxMesh>("Loose"));
}

TEST_P(Fbx6Objects, FirstObjectOfANameWinsAndUnknownTypesGetAClass) {
    ASSERT_TRUE(
        Read(Scene({Model("A", "Null"),
                    Model("A", "Light"),
                    {"Material", "Material::M", "Phong", Block{}},
                    {"Material", "Material::M", "Lambert", Block{}},
                    {"Gadget", "Gadget::One", "Small", Block{Properties({Property("Teeth", "int", "", 12)})}},
                    {"Gadget", "Gadget::Two", "Small", Block{}}},
                   {Connect("Model::A")})));
    // The root counts as a node, so 3 means that both models called A exist. Materials differ: two
    // of the same name leave one.
    EXPECT_EQ(scene->GetNodeCount(), 3);
    EXPECT_NE(FindNode("A")->GetNull(), nullptr);
    EXPECT_EQ(scene->GetMaterialCount(), 1);
    EXPECT_EQ(Member<KFbxObject>("One")->RootProperty.FindChild("Teeth").Get<int>(), 12);
    // A type the toolkit has no class for gets one at run time, named from type and sub type. Two
    // reuses the class made for One, as the next check shows.
    EXPECT_STREQ(Member<KFbxObject>("One")->GetRuntimeClassId().GetName(), "Gadget_Small");
    EXPECT_EQ(Member<KFbxObject>("One")->GetRuntimeClassId(), Member<KFbxObject>("Two")->GetRuntimeClassId());
}

TEST_P(Fbx6Objects, ConnectionsReachObjectsAndPropertiesOnce) {
    ASSERT_TRUE(Read(Scene({Model("Body", "Mesh"),
                            Model("Lamp", "Light"),
                            {"Deformer", "Deformer::Skin", "Skin", Block{}},
                            {"Texture", "Texture::T", "", Block{}},
                            {"Material", "Material::M", "Lambert", Block{}}},
                           {Connect("Deformer::Skin", "Model::Body"),
                            Connect("Deformer::Skin", "Model::Body"),
                            Connect("Texture::T", "Model::Lamp"),
                            {"Connect", "OP", "Texture::T", "Material::M", "DiffuseColor"},
                            {"Connect", "PP", "Model::Lamp", "Show", "Model::Body", "Show"},
                            {"Connect", "EP", "", "Model::Body", "Visibility"},
                            {"Connect", "OOO", "Model::Lamp", "Model::Body"},
                            {"Connect", "PO", "Model::Lamp", "Missing", "Model::Body"}})));
    const KFbxNode& body = *Member("Body");
    KFbxTexture* const texture = Member<KFbxTexture>("T");
    // The skin is connected to the model but lands on its mesh. The connection is listed twice and
    // still gives one deformer.
    EXPECT_EQ(body.GetMesh()->GetDeformerCount(), 1);
    // A texture aimed at a lamp's model is likewise passed on to the light.
    EXPECT_EQ(Member("Lamp")->GetLight()->GetSrc<KFbxTexture>(), texture);
    EXPECT_EQ(Member<KFbxSurfaceLambert>("M")->GetDiffuseColor().GetSrcObject(), texture);
    // PP rows give source object, source property, destination object and destination property, in
    // that order.
    EXPECT_TRUE(body.Show.IsConnectedSrcProperty(Member("Lamp")->Show));
    // An EP connection takes the scene itself as its source.
    EXPECT_EQ(body.Visibility.GetSrcObject(), scene);
    // The OOO row has an unknown kind and the PO row names a property that Lamp does not have.
    // Both are ignored, so Lamp does not become a child of Body.
    EXPECT_EQ(body.GetChildCount(), 0);
}

TEST_P(Fbx6Objects, NothingEndsUpInsideItselfButAMeshMayHangFromItsBone) {
    ASSERT_TRUE(Read(
        Scene({{"LayeredTexture", "Texture::A", "", Block{}},
               {"LayeredTexture", "Texture::B", "", Block{}},
               Model("Body", "Mesh"),
               Model("Bone", "LimbNode"),
               {"Deformer", "Deformer::Skin", "Skin", Block{}},
               {"Deformer", "SubDeformer::Cluster", "Cluster", Block{}}},
              {Connect("Texture::A", "Texture::A"), Connect("Texture::A", "Texture::B"),
               Connect("Texture::B", "Texture::A"), Connect("Model::Body", "Model::Bone"),
               Connect("Deformer::Skin", "Model::Body"), Connect("SubDeformer::Cluster", "Deformer::Skin"),
               Connect("Model::Bone", "SubDeformer::Cluster"), Connect("Model::Scene", "Model::Bone")})));
    // A into A is refused, and so is B into A, because A already sits in B by then. The order of
    // the rows decides which of the two links survives.
    EXPECT_EQ(Member<KFbxTexture>("A")->GetSrcCount(), 0);
    EXPECT_EQ(Member<KFbxTexture>("B")->GetSrcCount(), 1);
    // Body hangs from Bone, while Bone drives the cluster of the skin on Body's mesh. That closes
    // a ring, but it is the normal way to bind a mesh, so a check for cycles must let it through.
    EXPECT_EQ(Member<KFbxSkin>("Skin")->GetCluster(0)->GetLink(), Member("Bone"));
    // The last row would put the scene's root under Bone. It is dropped, and Body remains the sole
    // child.
    EXPECT_THAT(ChildNames(Member("Bone")), ElementsAre("Body"));
}

TEST_P(Fbx6Objects, PosesHoldTheNodesThatExist) {
    // The stated count of INT_MAX is far from the two entries that follow, so the number of nodes
    // has to come from the entries.
    const auto pose = [](const char* name, const char* type) {
        const auto entry = [](const char* node) {
            return FbxField{"PoseNode", Block{{"Node", node}, {"Matrix", Matrix(1, 2, 3)}, {"Local", 1}}};
        };
        return FbxField{"Pose", name, type,
                        Block{{"NbPoseNodes", INT_MAX}, entry("Model::Gone"), entry("Model::A")}};
    };
    ASSERT_TRUE(
        Read(Scene({Model("A", "Null"), pose("Pose::Bind", "BindPose"), pose("Pose::Rest", "RestPose"),
                    pose("Pose::Odd", "Other"), pose("Pose::Empty", "CharacterPose")})));
    // Poses of type Other and CharacterPose are not kept here, which leaves Bind and Rest.
    ASSERT_EQ(scene->GetPoseCount(), 2);
    EXPECT_EQ(scene->GetCharacterPoseCount(), 0);
    const KFbxPose& bind = *Member<KFbxPose>("Bind");
    // The entry for Model::Gone is skipped because no such node exists. The count is asserted
    // before index 0 is used.
    ASSERT_EQ(bind.GetCount(), 1);
    // The translation 1, 2, 3 lies in row 3 of the matrix, so column 1 holds the 2.
    EXPECT_EQ(bind.GetMatrix(0).Get(3, 1), 2);
    // Both poses mark their entry as local, but a bind pose ignores the mark and a rest pose keeps
    // it.
    EXPECT_TRUE(bind.IsBindPose() && !bind.IsLocalMatrix(0));
    EXPECT_TRUE(Member<KFbxPose>("Rest")->IsLocalMatrix(0));
}

TEST_P(Fbx6Objects, OldParentConstraintGivesItsFirstSourceTheOffsets) {
    const auto offset = [](const char* name) { return Property(name, "Vector3D", "", 9.0, 9.0, 9.0); };
    // Kept in a variable because the same file is read twice, the second time with constraints
    // switched off.
    const Block file =
        Scene({{"Constraint", "Constraint::P", "Parent-Child",
                Block{{"Version", 101},
                      Properties({offset("A.Offset T"), offset("A.Offset R"), offset("B.Offset R")}),
                      {"Offset", Doubles({1, 2, 3, 4, 5, 6})}}}});
    ASSERT_TRUE(Read(file));
    const auto value = [&](const char* name) {
        return Member<KFbxConstraint>("P")->RootProperty.FindChild(name).Get<KFbxDouble3>();
    };
    // The six numbers in Offset are rotation first and translation second. They replace the 9s
    // that A has as properties.
    EXPECT_THAT(value("A.Offset R"), ElementsAre(1, 2, 3));
    EXPECT_THAT(value("A.Offset T"), ElementsAre(4, 5, 6));
    // Offset speaks for the first source alone, so B keeps its own value.
    EXPECT_THAT(value("B.Offset R"), ElementsAre(9, 9, 9));

    ASSERT_TRUE(Read(file, WithOption(fbx_option::kConstraint, false)));
    EXPECT_EQ(Member<KFbxConstraint>("P"), nullptr);
}

TEST_P(Fbx6Objects, CharacterLinksGoByNameOrByPosition) {
    // Gives the y offset alone, one enabled limit and a MIN without a MAX, so the checks below
    // also show what the absent fields become.
    const auto link = [](const char* part, const char* name) {
        return FbxField{"LINK", part,
                        Block{{"NAME", name},
                              {"TOFFSETY", 2.0},
                              {"ROTATIONSPACE", Block{{"YMINENABLE", 1}, {"MIN", 1.0, 2.0, 3.0}}}}};
    };
    ASSERT_TRUE(Read(Scene(
        {Model("Pelvis", "LimbNode"),
         {"Constraint", "Constraint::Hero", "Character",
          Block{{"REFERENCE", Block{{"NAME", "ground"}}},
                {"SPINE", Block{link("Hips", "hips"), link("Neck1", "too early"), link("Spine1", "spine")}},
                {"LEFTHAND", Block{{"LINK", ""}, link("", "thumb")}}}}},
        {{"Connect", "OP", "Model::Pelvis", "Constraint::Hero", "HipsLink"}})));
    std::map<int, std::string> names;
    KFbxCharacterLink read;
    // Counts down so that id 0 is the last link fetched. After the loop, read therefore holds the
    // hips link, which the remaining checks examine.
    for (int id = kCharacterNodeCount; id-- > 0;) {
        if (scene->GetCharacter(0)->GetCharacterLink(id, &read)) names[id] = read.name.CStr();
    }
    // Hips and Spine1 are placed by part name, thumb by its position within LEFTHAND, and ground
    // straight from the REFERENCE block. Neck1 does not belong under SPINE and is left out,
    // without harm to the Spine1 behind it.
    EXPECT_EQ(names, (std::map<int, std::string>{{0, "hips"}, {10, "spine"}, {38, "thumb"}, {67, "ground"}}));
    // The node comes from the connection to the HipsLink property, not from the NAME in the link,
    // which is just text.
    EXPECT_EQ(read.node, Member("Pelvis"));
    EXPECT_EQ(read.translation_offset, KFbxVector4(0, 2, 0));
    // Offsets for scaling that the file leaves out are 1, where those for translation are 0.
    EXPECT_EQ(read.scaling_offset, KFbxVector4(1, 1, 1));
    EXPECT_THAT(read.rotation_limits.min_active, ElementsAre(false, true, false));
    EXPECT_THAT(read.rotation_limits.max, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace zntkit::test::fbx6
