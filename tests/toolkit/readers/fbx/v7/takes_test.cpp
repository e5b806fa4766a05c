/*
 * Builds small FBX 7 documents, reads each into a scene and checks what became of the animation in
 * a take. Takes wraps a body of fields as the current take "Walk", and each test hands the result
 * to Read beside its objects and connections. The tests are parameterized, and the first also uses
 * the parameter to write a take to a file of its own.
 */
#include "tests/support/curve_fixture.h"
#include "tests/support/fbx6_fields.h"
#include "tests/toolkit/readers/fbx/v7/fixture.h"
#include "toolkit/scene/attributes/camera_switcher.h"

namespace zntkit::test::v7 {
namespace {

using fbx6::Curve;
using testing::ElementsAre;

ZNT_FBX7_SUITE(Fbx7Takes);

Block Takes(const Block& content) {
    return {{"Takes", Block{{"Current", "Walk"}, {"Take", "Walk", content}}}};
}

TEST_P(Fbx7Takes, TakeReadsAlikeInlineFromItsOwnFileAndWithThatFileMissing) {
    const FbxField moves{
        "Channel", "Transform",
        Block{{"Channel", "T",
               Block{Curve("X", {{0, 0}, {1, 10}}), Curve("Y", {{0, 1}, {1, 3}}), Curve("Z", {})}}}};
    // Model 99 is not among the objects, and model 1 is called A there, so the curves must reach A
    // by id and not by name. NoSuchProperty comes first to show that an unmatched curve doesn't
    // stop the channels after it.
    const Block content{{"Comments", "Slowly"},
                        {"LocalTime", Seconds(0), Seconds(1)},
                        {"LayerNames"},
                        {"Model", Id{99}, "Model::Gone", Block{moves}},
                        {"Model", Id{1}, "Model::AnyName", Block{Curve("NoSuchProperty", {{0, 1}}), moves}}};
    folder.Write("walk.tak", Build(content, GetParam()));
    Block missing = content;
    missing.push_back({"FileName", "missing.tak"});

    // The bodies hold five, one and six fields, so the traced size tells which of them failed.
    for (const Block& take : {content, Block{{"FileName", "walk.tak"}}, missing}) {
        SCOPED_TRACE(take.size());
        ASSERT_TRUE(Read(Sections({Model(1, "A")}, {Connect(1, 0)}, Takes(take))));
        ASSERT_STREQ(scene->GetCurrentTakeName(), "Walk");
        EXPECT_EQ(scene->GetTakeInfo("Walk")->description, "Slowly");
        EXPECT_EQ(scene->GetTakeInfo("Walk")->local_time_span.stop, Seconds(1));
        const KFbxPropertyHandle translation = FindNode("A")->RootProperty.FindChild("Lcl Translation");
        ASSERT_NE(translation.GetKFCurve("X", "Walk"), nullptr);
        EXPECT_THAT(KeyValues(*translation.GetKFCurve("X", "Walk")), ElementsAre(0, 10));
        EXPECT_THAT(KeyValues(*translation.GetKFCurve("Y", "Walk")), ElementsAre(1, 3));
    }
}

TEST_P(Fbx7Takes, LastSwitcherStaysAndItsKeysCountTheCamerasOfTheScene) {
    // The switcher lists B before A, while the scene has A before B. So key 1 means B and becomes
    // 2, key 2 means A and becomes 1, and key 3, beyond the two names, stays 3.
    const Block names{{"CameraId", 1}, {"CameraIndexName", "Model::B", "Model::A"}};
    const Block objects{Model(1, "A"),
                        Model(2, "B"),
                        Model(3, "Switcher 2"),
                        Model(4, "Switcher 1"),
                        Object("NodeAttribute", 11, "", "Camera"),
                        Object("NodeAttribute", 12, "", "Camera"),
                        Object("NodeAttribute", 13, "", "CameraSwitcher", names),
                        Object("NodeAttribute", 14, "", "CameraSwitcher")};
    Block connections;
    Block animated;
    for (const Id model : {1, 2, 3, 4}) {
        // An attribute's id is its model's plus ten: 11 and 12 make A and B cameras, 13 and 14
        // make the switchers.
        connections.insert(connections.end(), {Connect(model, 0), Connect(model + 10, model)});
        animated.push_back(
            {"Model", model, "Model::", Block{Curve("Camera Index", {{0, 1}, {1, 2}, {2, 3}})}});
    }
    ASSERT_TRUE(Read(Sections(objects, connections, Takes(animated))));

    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A", "B", "Switcher 2"));
    const KFbxCameraSwitcher* switcher = scene->GetCameraSettings().GetCameraSwitcher();
    ASSERT_NE(switcher, nullptr);
    const KFCurve* indices = switcher->CameraIndex.GetKFCurve(nullptr, "Walk");
    ASSERT_NE(indices, nullptr);
    EXPECT_THAT(KeyValues(*indices), ElementsAre(2, 1, 3));
}

}  // namespace
}  // namespace zntkit::test::v7
