/*
 * Loads small COLLADA documents and checks the nodes, transforms, cameras and lights that come
 * out. The tests join XML from helpers such as Node and Scene into one string, hand it to Load,
 * then examine the scene and the collected messages. Tests that load in a loop check each result
 * before the next Load. Documents that must fail go through ExpectRefused, paired with the
 * expected error text.
 */
#include <algorithm>
#include <array>

#include "tests/toolkit/readers/collada/collada_fixture.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/null.h"

namespace zntkit::test::dae {
namespace {

class ColladaNodes : public ColladaTest {
protected:
    // Evaluates at the default KTime. The node must exist, as the lookup result is dereferenced
    // straight away.
    KFbxDouble3 Place(const char* node, const KFbxVector4& point) const {
        return FindNode(node)->EvaluateGlobalTransform(KTime()).MultT(point).ToDouble3();
    }
};

// The id wins over the name attribute, and its space and dot become underscores. Of the viewport
// names, front stays because it has no camera and top because it also has a child.
TEST_F(ColladaNodes, AreNamedByIdAndOnlyViewportCamerasAreDropped) {
    ASSERT_TRUE(
        Load(Camera("c", "") + Scene(Node("Left Arm.01", "<instance_node url='#other'/>", "name='Arm'") +
                                     Node("persp", Instance("camera", "c")) + Node("front") +
                                     Node("top", Instance("camera", "c") + Node("lid")))));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Left_Arm_01", "front", "top"));
    EXPECT_THAT(ChildNames(FindNode("top")), ElementsAre("lid"));
    EXPECT_NE(FindNode("Left_Arm_01")->GetChild(0)->GetNull(), nullptr);
    EXPECT_THAT(Messages(), ElementsAre("Warning: Camera persp will not be imported."));
}

TEST_F(ColladaNodes, TransformsPlacePointsAsWritten) {
    // Elements apply from last to first: in the first row (1, 2, 3) scales to (2, 4, 6), turns to
    // (-4, 2, 6) and moves to (6, 2, 6). A matrix replaces the translate before it. An axis needs
    // no unit length, and a zero axis turns nothing. In the last row the scale works about (1, 2,
    // 0) although no inverse is written, so x and y stay put while z goes 3, 6, 7.
    const struct {
        const char* elements;
        KFbxDouble3 image;  // of (1, 2, 3)
    } cases[] = {
        {"<translate>10 0 0</translate><rotate>0 0 1 90</rotate><scale>2 2 2</scale>", {6, 2, 6}},
        {"<translate>9 9 9</translate><matrix>0 -2 0 10  2 0 0 0  0 0 2 0  0 0 0 1</matrix>", {6, 2, 6}},
        {"<rotate>0 0 2 90</rotate>", {-2, 1, 3}},
        {"<rotate>1 1 1 120</rotate>", {3, 1, 2}},
        {"<rotate>0 0 0 90</rotate>", {1, 2, 3}},
        {"<rotate>0 0 1 30</rotate><rotate>0 0 1 60</rotate>", {-2, 1, 3}},
        {"<rotate sid='jointOrientX'>1 0 0 90</rotate><rotate>0 0 1 90</rotate>", {-2, -3, 1}},
        {"<translate sid='rotatePivot'>1 0 0</translate><rotate>0 0 1 90</rotate>"
         "<translate sid='rotatePivotInverse'>-1 0 0</translate>",
         {-1, 0, 3}},
        {"<translate sid='scalePivotTranslation'>0 0 1</translate><translate sid='scalePivot'>1 2 "
         "0</translate><scale>2 2 2</scale>",
         {1, 2, 7}},
    };
    for (const auto& [elements, image] : cases) {
        ASSERT_TRUE(Load(Scene(Node("a", elements))));
        EXPECT_THAT(Place("a", {1, 2, 3}), Near(image[0], image[1], image[2])) << elements;
    }
}

TEST_F(ColladaNodes, RotationListedLastTurnsFirst) {
    const char* const elements[] = {"<rotate>1 0 0 20</rotate>", "<rotate>0 1 0 40</rotate>",
                                    "<rotate>0 0 1 60</rotate>"};
    // Must start sorted, or next_permutation would not reach all six orders.
    std::array axes{0, 1, 2};
    do {
        std::string listed;
        KFbxAffineMatrix product;
        for (const int axis : axes) {
            KFbxVector4 angles;
            angles[axis] = 20.0 * (axis + 1);
            // Multiplying on the right makes the newest rotation act on the point first. Its angle
            // has to match the 20, 40 or 60 degrees in the elements.
            product *= KFbxAffineMatrix(kZeroVector, angles, kUnitScaling);
            listed += elements[axis];
            ASSERT_TRUE(Load(Scene(Node("a", listed))));
            const KFbxVector4 image = product.MultT({1, 2, 3});
            EXPECT_THAT(Place("a", {1, 2, 3}), Near(image.x, image.y, image.z)) << listed;
        }
    } while (std::next_permutation(axes.begin(), axes.end()));
}

TEST_F(ColladaNodes, UnknownElementsAndReferencesAreRefused) {
    ExpectRefused({
        {Scene(Node("a", "<asset/>")), "structure asset unknown\n"},
        {Scene(Node("a", "<perspective/>")), "structure perspective unknown"},
        {Scene("<evaluate_scene/>"), "structure evaluate_scene unknown"},
        {Scene(Node("a", Instance("geometry", "none"))), "Library not found: #none"},
        {"<library_cameras><camera id='c'/></library_cameras>", "Camera node c has no <optics> node."},
    });
}

TEST_F(ColladaNodes, CamerasKeepTheirLensAndFilm) {
    ASSERT_TRUE(
        Load(Camera("one", "<yfov>30</yfov><aspect_ratio>2</aspect_ratio><znear>2</znear><zfar>50</zfar>",
                    "<technique profile='MAYA'><horizontal_aperture>3.6</horizontal_aperture></technique>") +
             Camera("two", "<xfov>45</xfov><yfov>25</yfov>") +
             Scene(Node("a", Instance("camera", "one")) + Node("b", Instance("camera", "two")))));
    const KFbxCamera& one = *FindAttribute<KFbxCamera>("a");
    EXPECT_EQ(one.GetApertureMode(), CameraApertureMode::kVertical);
    EXPECT_THAT((KFbxDouble3{one.FieldOfView.Get(), one.GetNearPlane(), one.GetFarPlane()}), Near(30, 2, 50));
    EXPECT_EQ(one.AspectWidth.Get(), 2 * one.AspectHeight.Get());
    // The factor from centimetres to inches is 0.3937: 3.6 * 0.3937 = 1.41732. Dividing by 2.54
    // gives 1.417323, which this comparison would reject.
    EXPECT_DOUBLE_EQ(one.GetFilmWidth(), 1.41732);

    const KFbxCamera& two = *FindAttribute<KFbxCamera>("b");
    EXPECT_EQ(two.GetApertureMode(), CameraApertureMode::kHorizontalAndVertical);
    EXPECT_EQ(two.FieldOfViewX.Get(), 45);
    EXPECT_EQ(two.FieldOfViewY.Get(), 25);
}

TEST_F(ColladaNodes, LightsAreCopiedAndAmbientOnesAddUp) {
    ASSERT_TRUE(Load(
        Light("dim", "ambient", "<color>0.25 0.25 2</color>") +
        Light("bright", "ambient", "<color>0.5 1 1</color>") +
        Light("spot", "spot",
              "<color>2 1 0</color><falloff_angle>20</falloff_angle><falloff_exponent/><falloff_exponent/>",
              "<technique profile='MAYA'><intensity>0.5</intensity></technique>") +
        Scene(Node("a", Instance("light", "spot")) + Node("b", Instance("light", "dim", Bind("s", "m"))))));
    // The lights add up per channel, 0.25 + 0.5 and 0.25 + 1, whether or not a node uses them.
    // Blue gives 2 rather than 3, which fits a light's 2 counting as 1.
    EXPECT_THAT(scene->GetLightSettings().GetAmbientColor().ToDouble3(), Near(0.75, 1.25, 2));
    const KFbxLight& spot = *FindAttribute<KFbxLight>("a");
    EXPECT_EQ(spot.LightType.Get(), LightKind::kSpot);
    EXPECT_THAT(spot.Color.Get(), Near(2, 1, 0));
    EXPECT_EQ(spot.ConeAngle.Get(), 20);
    EXPECT_EQ(spot.Intensity.Get(), 50);
    // COLLADA lights shine along -Z and FBX lights along -Y, so the node gets an extra turn.
    EXPECT_THAT(Place("a", {0, -1, 0}), Near(0, 0, -1));
    EXPECT_NE(FindAttribute<KFbxNull>("b"), nullptr);
    EXPECT_THAT(Messages(), ElementsAre("Warning: light parameter not supported by FBX: <falloff_exponent>",
                                        "Material named s not found for node b"));
}

}  // namespace
}  // namespace zntkit::test::dae
