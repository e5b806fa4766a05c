/*
 * Imports characters, their control sets and character poses, and checks that links given by name
 * end at the right nodes. HipsLink supplies the same link block to a character, to its control set
 * and to the character inside a pose, and kHipsId finds it again after the import. Read fills the
 * scene that the checks use, so the loop over versions checks each file before it reads the next.
 * The suite runs in both the ASCII and the binary encoding.
 */
#include "tests/support/fbx7_builder.h"
#include "tests/toolkit/readers/fbx/v5/fixture.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/characters/control_set_plug.h"

namespace zntkit::test::fbx5 {
namespace {

using testing::ElementsAre;

constexpr int kHipsId = 0;

ZNT_FBX5_SUITE(Fbx5Characters);

// The offset of 4 on Y lets a test tell that the link's own fields were read along with its model.
FbxField HipsLink(const char* model) {
    return {"BASE", Block{{"LINK", "Hips", Block{{"MODEL", model}, {"TOFFSETY", 4.0}}}}};
}

TEST_P(Fbx5Characters, LegacyCharactersGetLinksParametersAndInputs) {
    // The name of effector 1 is taken from the toolkit, so the link must land at index 1 of the
    // effectors.
    const Block effector{
        {"NAME", KFbxControlSet::GetEffectorName(1)}, {"MODEL", "Model::Handle"}, {"SHOW", 0}};
    const Block parameter{{"NAME", "ScaleCompensation"}, {"MODE", 1}, {"VALUE", 2.0}, {"VALUE0", 3.0}};
    ASSERT_TRUE(Read({
        Null("Pelvis"),
        Null("Handle"),
        {"CHARACTER", Block{{"INPUTOUTPUTTYPE", 1}, {"CHARACTERINDEX", 1}}},
        {"CHARACTER",
         Block{{"CONSTRAINT", "Constraint::Hero"},
               {"INPUTOUTPUTTYPE", 2},
               HipsLink("Model::Pelvis"),
               {"FILTERSET", Block{{"PARAM", parameter}}},
               {"MB_CONTROLSET",
                Block{{"TYPE", 1}, HipsLink("Model::Handle"), {"EFFECTOR", Block{{"LINK", effector}}}}}}},
        {"CHARACTER", Block{{"INPUTOUTPUTTYPE", 1}, {"CHARACTERINDEX", 5}}},
    }));
    ASSERT_EQ(scene->GetCharacterCount(), 3);
    const KFbxCharacter& hero = *scene->GetCharacter(1);
    // Characters without a constraint get a default name, and the second of them a number to keep
    // the names apart.
    EXPECT_STREQ(scene->GetCharacter(0)->GetName(), "Character");
    EXPECT_STREQ(scene->GetCharacter(2)->GetName(), "Character1");
    // Index 1 points at a character that stands later in the file, so inputs can be resolved only
    // once the characters are read. Index 5 is past the three characters and leaves the input
    // null.
    EXPECT_EQ(scene->GetCharacter(0)->GetInputObject(), &hero);
    EXPECT_EQ(scene->GetCharacter(2)->GetInputObject(), nullptr);
    ASSERT_EQ(scene->GetControlSetPlugCount(), 1);
    EXPECT_STREQ(scene->GetControlSetPlug(0)->GetName(), "Hero_Ctrl");
    EXPECT_EQ(hero.GetInputObject(), scene->GetControlSetPlug(0));
    // VALUE0 is the one that counts here, not the 2 in VALUE.
    EXPECT_EQ(hero.RootProperty.FindChild("ScaleCompensation").Get<double>(), 3);

    KFbxCharacterLink link;
    ASSERT_TRUE(hero.GetCharacterLink(kHipsId, &link));
    EXPECT_EQ(link.node, FindNode("Pelvis"));
    EXPECT_EQ(link.translation_offset.y, 4);
    KFbxControlSetLink control;
    ASSERT_TRUE(hero.GetControlSet().GetControlSetLink(kHipsId, &control));
    EXPECT_EQ(control.node, FindNode("Handle"));
    EXPECT_EQ(hero.GetControlSet().GetEffectors()[1].node, FindNode("Handle"));
    EXPECT_FALSE(hero.GetControlSet().GetEffectors()[1].show);
}

TEST_P(Fbx5Characters, CharacterPoseLoadsFromEveryVersion) {
    // The pose scene keeps the legacy form, with children listed by name, even inside the two
    // newer files.
    const Block pose{{"Type", "CharacterPose"},
                     {"PoseScene", Block{Null("Pelvis", {{"Children", "Model::Knee"}, PlacedAt(0, 9, 0)}),
                                         Null("Knee"),
                                         {"CHARACTER", Block{HipsLink("Model::Pelvis")}}}}};
    const std::pair<int, Block> files[] = {
        {kLegacyVersion, {Null("Outer"), {"SceneGenericPersistence", Block{{"Pose", "Pose::Crouch", pose}}}}},
        {6100, Scene({{"Pose", "Pose::Crouch", "CharacterPose", pose}, fbx6::Model("Outer", "Null")},
                     {Connect("Model::Outer")})},
        {v7::kVersion,
         v7::Sections({v7::Object("Pose", 1, "Crouch", "CharacterPose", pose), v7::Model(2, "Outer")},
                      {v7::Connect(2, 0)})},
    };
    for (const auto& [version, fields] : files) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Read(fields, version));
        // The pose's nodes must stay in its own scene, out of the main one.
        EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Outer"));
        ASSERT_EQ(scene->GetCharacterPoseCount(), 1);
        const KFbxCharacterPose& loaded = *scene->GetCharacterPose(0);
        EXPECT_STREQ(loaded.GetName(), "Crouch");
        KFbxCharacterLink hips;
        ASSERT_TRUE(loaded.GetCharacter() && loaded.GetCharacter()->GetCharacterLink(kHipsId, &hips));
        ASSERT_EQ(hips.node, loaded.GetRootNode()->GetChild(0));
        EXPECT_EQ(hips.node->GetLclTranslation().y, 9);
        EXPECT_THAT(ChildNames(hips.node), ElementsAre("Knee"));
    }
}

// Here the pose block holds objects and connections directly, without a PoseScene, and Pelvis
// reaches the root through its connection.
TEST_P(Fbx5Characters, PoseObjectHoldsASceneOfItsFilesGeneration) {
    ASSERT_TRUE(Read(Scene({{"Pose", "Pose::Crouch", "CharacterPose",
                             Scene({Null("Pelvis")}, {Connect("Model::Pelvis")})}}),
                     kConnectedVersion));
    ASSERT_EQ(scene->GetCharacterPoseCount(), 1);
    EXPECT_THAT(ChildNames(scene->GetCharacterPose(0)->GetRootNode()), ElementsAre("Pelvis"));
}

TEST_P(Fbx5Characters, EndlesslyNestedPosesEndCleanly) {
    Block fields{Null("Core")};
    for (int level = 0; level < 120; ++level) {
        // Moved and pushed rather than written as a braced list, because an initializer list would
        // copy the whole nested tree at each level.
        FbxField pose_scene{"PoseScene", std::move(fields)};
        FbxField pose{"Pose", "P", Block{{"Type", "CharacterPose"}}};
        pose.block.push_back(std::move(pose_scene));
        fields = {{"SceneGenericPersistence", Block{}}};
        fields[0].block.push_back(std::move(pose));
    }
    ASSERT_TRUE(Read(fields));
    // Just the outermost pose belongs to this scene.
    EXPECT_EQ(scene->GetCharacterPoseCount(), 1);
}

}  // namespace
}  // namespace zntkit::test::fbx5
