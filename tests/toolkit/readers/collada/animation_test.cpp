/*
 * Writes small COLLADA documents as strings, imports them through the fixture and checks the
 * curves, clusters, poses and shapes that come out. The string builders fix the ids that must
 * agree within a document: a controller is "c", its mesh is "g" unless told otherwise, and the
 * animated node is "box". A test loads first and reads the scene and messages afterwards. Many
 * expected values are sampled between keys, so they depend on the interpolation as well as on the
 * keys.
 */
#include "tests/support/seconds.h"
#include "tests/toolkit/readers/collada/collada_fixture.h"
#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_node.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/readers/collada/sampler.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::test::dae {
namespace {

std::string Controller(Text content) {
    return Element("library_controllers", Element("controller", content, "id='c'"));
}

// On the joints "hip", bound at the origin, and "tail", bound at x = 5.
std::string Skin(Text counts, Text influences, Text source = "g") {
    // The same JOINT input serves <joints>, which pairs names with inverse bind matrices, and
    // <vertex_weights>, where weights sit at offset 1. So <v> holds pairs of joint index and
    // weight index: "1 2" is tail with weight 0.75.
    const std::string joints = Input("JOINT", "names");
    return Controller(Element(
        "skin",
        Names("names", "hip tail", 2) + Source("weights", "1 0.25 0.75", 3) +
            Source("inverses", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1  1 0 0 -5 0 1 0 0 0 0 1 0 0 0 0 1", 2, 16) +
            Element("joints", joints + Input("INV_BIND_MATRIX", "inverses")) +
            Element("vertex_weights", joints + Input("WEIGHT", "weights", 1) + Element("vcount", counts) +
                                          Element("v", influences)),
        "source='#" + source + "'"));
}

// The count covers the targets alone while the weights stay at two, so a count of 3 gives a
// document whose targets and weights disagree.
std::string Morph(Text targets, int count) {
    return Controller(
        Element("morph",
                Names("targets", targets, count) + Source("weights", "0.5 0", 2) +
                    Element("targets", Input("MORPH_TARGET", "targets") + Input("MORPH_WEIGHT", "weights")),
                "source='#g' method='RELATIVE'"));
}

// Channels aim at these sids. The axis of "odd" is none of the coordinate axes, so no rotation
// curve can stand for it, and its zero angle leaves the node unturned.
const std::string kBox = Scene(Node("box",
                                    "<translate sid='t'>1 2 3</translate><rotate sid='r'>0 1 0 0</rotate>"
                                    "<rotate sid='odd'>1 1 0 0</rotate><scale sid='s'>1 1 1</scale>"));
const std::string kTwoTimes = Source("times", "0 2", 2);
const std::string kZeroToOne = kTwoTimes + Source("values", "0 1", 2);

class ColladaAnimation : public ColladaTest {
protected:
    KFbxDouble3 TranslationAt(double seconds) const {
        return FindNode("box")->EvaluateLocalTranslation(Seconds(seconds)).ToDouble3();
    }
};

// X runs from 0 to 10 in two seconds, so it is 5 at second 1. The rotation keys are unsorted and
// have time 3 twice: the later value, 90, replaces 7, and halfway from second 1 to second 3 the
// angle is 45. The take joins both ranges, 0 to 2 and 1 to 3.
TEST_F(ColladaAnimation, TakeSpansAllAnimationsAndKeysAreLinearByDefault) {
    ASSERT_TRUE(Load(Animation("box/t.X", kTwoTimes + Source("values", "0 10", 2)) +
                     Animation("box/r.ANGLE", Source("times", "3 1 3", 3) + Source("values", "7 0 90", 3)) +
                     kBox));
    EXPECT_EQ(scene->GetTakeInfo("Take 001")->local_time_span, (KTimeSpan{Seconds(0), Seconds(3)}));
    EXPECT_EQ(TranslationAt(1), (KFbxDouble3{5, 2, 3}));
    EXPECT_THAT(FindNode("box")->EvaluateLocalRotation(Seconds(2)).ToDouble3(), Near(0, 45, 0));
}

// A kind is given per key, not per component. STEP on the first key holds all three at 0 until
// second 1; from there 4, 8, 12 fall linearly to 0 and are 3, 6, 9 a quarter of the way on.
TEST_F(ColladaAnimation, InterpolationOfAKeyHoldsForAllItsComponents) {
    ASSERT_TRUE(Load(Animation("box/t",
                               Source("times", "0 1 2", 3) + Source("values", "0 0 0  4 8 12  0 0 0", 3, 3) +
                                   Names("kinds", "STEP LINEAR LINEAR", 3),
                               Input("INTERPOLATION", "kinds")) +
                     kBox));
    EXPECT_THAT(TranslationAt(0.75), Near(0, 0, 0));
    EXPECT_THAT(TranslationAt(1.25), Near(3, 6, 9));
    EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(ColladaAnimation, TangentsShapeTheCurveUnlessMiscounted) {
    const auto load = [&](Text tangent_sources, Text tangent_inputs) {
        EXPECT_TRUE(Load(Animation("box/t.X",
                                   Source("times", "0 1 2", 3) + Source("values", "0 8 0", 3) +
                                       Names("kinds", "BEZIER BEZIER BEZIER", 3) + tangent_sources,
                                   Input("INTERPOLATION", "kinds") + tangent_inputs) +
                         kBox));
        // Samples the middle of both segments. Control values 0, 8, 8, 8 give (0 + 24 + 24 + 8) /
        // 8 = 7, and 8, 0, 0, 0 give 8 / 8 = 1.
        return KFbxDouble2{TranslationAt(0.5)[0], TranslationAt(1.5)[0]};
    };
    const std::string inputs = Input("IN_TANGENT", "in") + Input("OUT_TANGENT", "out");
    // The Bezier values are 0, 8, 8, 8 and then 8, 0, 0, 0.
    EXPECT_THAT(load(Source("in", "0 0 0", 3) + Source("out", "8 -8 0", 3), inputs),
                ElementsAre(testing::DoubleNear(7, 1e-4), testing::DoubleNear(1, 1e-4)));
    // The curve without given tangents is the yardstick for the next load, whose six tangents do
    // not fit three outputs and are dropped with a warning.
    const KFbxDouble2 computed = load("", "");
    EXPECT_EQ(load(Source("in", "1 2 3 4 5 6", 3, 2) + Source("out", "1 2 3 4 5 6", 3, 2), inputs), computed);
    EXPECT_THAT(Messages(),
                ElementsAre("Warning: Number of outputs (3), in tangents (6), out tangents (6)  or "
                            "interpolation (3) not the number expected (3)."));
}

// The second matrix scales by 3, turns 90 degrees about Z and moves by (2, 4, 6), so second 1 is
// halfway there, at (1, 2, 3) and 45 degrees. Three times come with two matrices: the last time
// has none, and at second 3 the scale is still 3.
TEST_F(ColladaAnimation, MatricesDriveAllNineCurvesAsFarAsTheyGo) {
    ASSERT_TRUE(Load(
        Animation("box/matrix",
                  Source("times", "0 2 4", 3) +
                      Source("values", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1  0 -3 0 2 3 0 0 4 0 0 3 6 0 0 0 1", 2,
                             16)) +
        kBox));
    EXPECT_THAT(TranslationAt(1), Near(1, 2, 3));
    EXPECT_THAT(FindNode("box")->EvaluateLocalRotation(Seconds(1)).ToDouble3(), Near(0, 0, 45));
    EXPECT_THAT(FindNode("box")->EvaluateLocalScaling(Seconds(3)).ToDouble3(), Near(3, 3, 3));
}

// Channels on the matrices of nodes "n0", "n1" and so on, that all take the keys of one sampler.
std::string ChannelsOfOneSampler(int node_count, int key_count) {
    std::string times, matrices, channels, nodes;
    for (int key = 0; key < key_count; ++key) {
        times += std::to_string(key) + " ";
        matrices += "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
    }
    // Another node costs the text one short channel, while the keys are written once; this is how
    // a small document can ask for very many curves.
    for (int node = 0; node < node_count; ++node) {
        const std::string id = "n" + std::to_string(node);
        channels += "<channel source='#sampler' target='" + id + "/matrix'/>";
        nodes += Node(id);
    }
    const std::string sampler =
        Element("sampler", Input("INPUT", "times") + Input("OUTPUT", "values"), "id='sampler'");
    return Element("library_animations",
                   Element("animation", Source("times", times, key_count) +
                                            Source("values", matrices, key_count, 16) + sampler + channels)) +
           Scene(nodes);
}

TEST_F(ColladaAnimation, ChannelsThatShareKeysPastTheLimitAreRefused) {
    ASSERT_TRUE(Load(ChannelsOfOneSampler(2, 3)));
    for (const char* node : {"n0", "n1"})
        EXPECT_EQ(FindNode(node)->LclTranslation.GetKFCurveNode()->Get(0)->GetCurve()->KeyGetCount(), 3);

    // Each channel repeats the keys in nine curves, and the document is too small to raise the allowance.
    constexpr int kKeyCount = 1000;
    constexpr auto kChannelBytes =
        std::int64_t{kKeyCount} * collada::Sampler::kMatrixCurveCount * sizeof(KFCurveKey);
    // The quotient rounds down, so one channel more already passes the limit. The second extra
    // keeps the total above it even if the first use of the keys does not count as a repeat.
    const std::string content =
        ChannelsOfOneSampler(2 + limits::kMinRepeatedBytes / kChannelBytes, kKeyCount);
    // Guards the premise: with a longer text the allowance could follow the file size and the
    // refusal would no longer test the minimum.
    ASSERT_LT(std::ssize(content), limits::kMinRepeatedBytes / limits::kRepeatedBytesPerFileByte);
    ExpectRefused({{content, "The document repeats more data than can be loaded"}});
}

TEST_F(ColladaAnimation, ChannelsThatDriveNothingOnlyWarn) {
    // The targets fail at different steps: the node, the sid, the component, an axis without a
    // curve, and camera parameters.
    const std::pair<const char*, const char*> cases[] = {
        {"none/t", "node channel not found for animation: none/t"},
        {"box/none.X", "unknown animation channel: box/none"},
        {"box/s.W", "unknown target in animation channel: W"},
        {"box/odd.ANGLE", "could not find curve for target box/odd.ANGLE"},
        {"box/fov", "could not find curve for target box/fov"},
        {"box/near", "unknown animation channel: znear. This animation will be lost."},
    };
    for (const auto& [target, warning] : cases) {
        ASSERT_TRUE(Load(Animation(target, kZeroToOne) +
                         Camera("box", "<yfov sid='fov'/><znear sid='near'/>") + kBox));
        EXPECT_THAT(Messages(), testing::Contains(std::string("Warning: ") + warning));
        // A dropped channel must not stretch the timeline, although its keys run to second 2.
        EXPECT_EQ(scene->GetTimeSettings().GetTimelineDefaultTimeSpan(), KTimeSpan());
    }
}

// Vertex 0 gets hip at 1, vertex 1 hip at 0.25 and tail at 0.75, vertex 2 joint -1, vertex 3
// nothing and vertex 4 tail. Joint -1 has no cluster and the mesh has just four points, so the
// last two pairs are left out: hip keeps two points and tail one.
TEST_F(ColladaAnimation, SkinGivesClustersAndABindPose) {
    ASSERT_TRUE(Load(Geometry("g") + Skin("1 2 1 0 1", "0 0  0 1 1 2  -1 0  1 0") +
                     Scene(Node("body", Instance("controller", "c")) + Node("hip", "", "type='JOINT'"))));
    EXPECT_EQ(FindAttribute<KFbxSkeleton>("hip")->GetSkeletonType(), SkeletonType::kLimbNode);
    const KFbxSkin& skin = *FindAttribute<KFbxMesh>("body")->GetSrc<KFbxSkin>();
    ASSERT_EQ(skin.GetClusterCount(), 2);
    const KFbxCluster& hip = *skin.GetCluster(0);
    const KFbxCluster& tail = *skin.GetCluster(1);
    EXPECT_EQ(hip.GetLink(), FindNode("hip"));
    ASSERT_EQ(hip.GetControlPointIndicesCount(), 2);
    EXPECT_EQ(hip.GetControlPointIndices()[1], 1);
    EXPECT_EQ(hip.GetControlPointWeights()[1], 0.25);
    EXPECT_EQ(hip.GetTransformMatrix(), kIdentityMatrix);
    EXPECT_EQ(tail.GetControlPointIndicesCount(), 1);
    EXPECT_THAT(tail.GetTransformLinkMatrix().GetT().ToDouble3(), Near(5, 0, 0));
    // No node of the scene is called "tail", yet its cluster has a link, placed where the bind
    // matrix puts it.
    EXPECT_THAT(tail.GetLink()->LclTranslation.Get(), Near(5, 0, 0));

    ASSERT_EQ(scene->GetPoseCount(), 1);
    const KFbxPose& pose = *scene->GetPose(0);
    EXPECT_TRUE(pose.IsBindPose());
    EXPECT_EQ(pose.Find(FindNode("hip")), 0);
    // Joints precede the mesh node in the pose. Translation is in row 3 here, not in the last
    // column as in the document.
    EXPECT_EQ(pose.GetMatrix(1)[3][0], 5);
    EXPECT_EQ(pose.Find(FindNode("body")), 2);
}

// The target "none" matches no geometry, so one shape is built and the channel on weights(1) finds
// nothing to drive. The property keeps the document's fraction, 0.5, while the curve is in
// percent: 0 to 1 over two seconds is 0.5 at second 1, read as 50.
TEST_F(ColladaAnimation, MorphGivesShapesWhoseWeightsAnimateInPercent) {
    ASSERT_TRUE(Load(
        Geometry("g") + Geometry("smile", Triangle(), Source("points", "0 0 7 1 0 0 1 1 0 0 1 0", 4, 3)) +
        Morph("smile none", 2) + Animation("weights(0)", kZeroToOne) + Animation("weights(1)", kZeroToOne) +
        Scene(Node("target", Instance("geometry", "smile")) + Node("face", Instance("controller", "c")))));
    const KFbxMesh& mesh = *FindAttribute<KFbxMesh>("face");
    ASSERT_EQ(mesh.GetShapeCount(), 1);
    EXPECT_EQ(mesh.GetShape(0)->ControlPoints()[0].z, 7);
    EXPECT_EQ(mesh.RootProperty.FindChild("smile").Get<double>(), 0.5);
    EXPECT_EQ(mesh.GetShapeChannel(0)->Evaluate(Seconds(1)), 50);
    EXPECT_THAT(Messages(),
                testing::Contains("Warning: Could not get shape channel for shape 1, node: face"));
    EXPECT_EQ(scene->GetPoseCount(), 0);
}

TEST_F(ColladaAnimation, BrokenControllersAndSamplersAreRefused) {
    const std::string joint = Node("hip", "", "type='JOINT'");
    // Among these, "2" promises two pairs where <v> has one, weight index 3 lies past the three
    // weights, "lens" exists but is a camera, and the last source declares two values and holds
    // one.
    ExpectRefused({
        {Skin("2", "0 0"), "<vcount> does not match <v> in <vertex_weights>"},
        {Skin("-1 1", "0 0"), "<vcount> does not match <v> in <vertex_weights>"},
        {Skin("1", "0 3"), "weight index 3 is out of range in <vertex_weights>"},
        {Skin("", "") + Scene(joint + joint), "link has two joints"},
        {Camera("lens", "") + Skin("", "", "lens") + Scene(Node("a", Instance("controller", "c"))),
         "Library not found for controller target: #lens"},
        {Morph("a b c", 3), "in controller, number of targets 3 is different than number of weights 2"},
        {Controller("<skin/>"), "<vertex_weights> node not found in controller\n"},
        {Controller(""), "Controller is missing a source"},
        {Animation("weights(0)", kZeroToOne), "shape not found for animation: weights(0)"},
        {Animation("box/t.X", kTwoTimes + Source("values", "0", 2)) + kBox,
         "reading array in <source>: #values"},
    });
}

}  // namespace
}  // namespace zntkit::test::dae
