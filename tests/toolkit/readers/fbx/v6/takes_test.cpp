/*
 * Tests how takes of a version 6 file become animation on a scene. Each test builds a small file
 * around one light node and one material, reads it in both encodings, and then evaluates channels
 * at chosen times. Between two keys the expected numbers are halfway values, so a shifted or
 * warped curve shows up as a different number. The tests go from plain channels and read options
 * to time offsets, take files, time warps and layers.
 */
#include "tests/toolkit/readers/fbx/v6/fixture.h"
#include "toolkit/animation/curve_node.h"
#include "toolkit/core/allowance.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/readers/fbx/common/take_filters.h"
#include "toolkit/scene/attributes/light.h"

namespace zntkit::test::fbx6 {
namespace {

class Fbx6Takes : public Fbx6Test {
protected:
    // Only the takes differ between tests. The material's own value for Glow is 0, so another
    // value read from that property comes from a curve.
    static Block WithTakes(Block takes) {
        return Scene({Model("A", "Light"),
                      {"Material", "Material::M", "Lambert",
                       Block{Properties({Property("Glow", "Number", "A", 0.0)})}}},
                     {Connect("Model::A")}, {{"Takes", std::move(takes)}});
    }
    static FbxField Moving(const std::vector<std::pair<double, double>>& keys) {
        return {"Model", "Model::A", Block{Slide(keys)}};
    }
    // The change is captured by copy, because the returned function runs later, during the read.
    // It needs at least one take in the file, since it reaches for the first one.
    static AdjustOptions FirstTake(std::function<void(KFbxTakeInfo&)> change) {
        return [=](KFbxStreamOptions& options) {
            change(static_cast<KFbxStreamOptionsFbxReader&>(options).take_infos.at(0));
        };
    }

    double X(double seconds) const { return FindNode("A")->EvaluateLocalTranslation(Seconds(seconds)).x; }
};
ZNT_IN_BOTH_ENCODINGS(Fbx6Takes);

TEST_P(Fbx6Takes, ChannelsReachNodesAttributesAndMaterialsInTheCurrentTake) {
    // The take named by Current is the one evaluated after the read. Model::Gone matches no
    // object, and its entry must not stop the entries after it. Slide runs from 0 to 2 within a
    // second, which gives 1 at half a second, and Intensity runs from 10 to 30, which gives 20.
    ASSERT_TRUE(Read(WithTakes(
        {{"Current", "Second"},
         Take("First", 1, {Moving({{0, 9}})}),
         Take("Second", 1,
              {{"LayerNames", Block{{"LN", 3, "Polish"}, {"CurrentLayer", 3}}},
               {"Model", "Model::Gone", Block{Slide({{0, 1}})}},
               {"Model", "Model::A",
                Block{Curve("T", {{0, 7}}), Slide({{0, 0}, {1, 2}}), Curve("Intensity", {{0, 10}, {1, 30}})}},
               {"Material", "Material::M", Block{Curve("Glow", {{0, 5}})}}})})));
    EXPECT_STREQ(scene->GetCurrentTakeName(), "Second");
    EXPECT_EQ(X(0.5), 1);
    EXPECT_EQ(FindNode("A")->GetLight()->Intensity.GetKFCurve()->Evaluate(Seconds(0.5)), 20);
    EXPECT_EQ(Member<KFbxSurfaceMaterial>("M")->RootProperty.FindChild("Glow").GetKFCurve()->KeyGetValue(0),
              5);
    // The layer has the id 3 in the file but is stored at index 0, so ids are not positions.
    EXPECT_EQ(scene->GetTakeInfo("Second")->layers.at(0).name, "Polish");
    scene->SetCurrentTakeName("First");
    EXPECT_EQ(X(0), 9);
}

TEST_P(Fbx6Takes, OptionsLeaveTakesOut) {
    const Block file = WithTakes({Take("Walk", 1, {Moving({{0, 9}})})});
    // Turning animation off and deselecting the take must look the same afterwards: no take info,
    // and the node back at 0 instead of the key's 9.
    for (const AdjustOptions& adjust : {WithOption(fbx_option::kAnimation, false),
                                        FirstTake([](KFbxTakeInfo& take) { take.select = false; })}) {
        ASSERT_TRUE(Read(file, adjust));
        EXPECT_EQ(scene->GetTakeInfo("Walk"), nullptr);
        EXPECT_EQ(X(0), 0);
    }
}

TEST_P(Fbx6Takes, ImportOffsetMovesATakeByItOrToIt) {
    const auto offset = [](ImportOffsetType type) {
        return FirstTake([=](KFbxTakeInfo& take) {
            take.import_offset = Seconds(10);
            take.import_offset_type = type;
        });
    };
    const Block file = WithTakes({Take("Walk", 4, {Moving({{2, 0}, {4, 2}})})});
    ASSERT_TRUE(Read(file, offset(ImportOffsetType::kRelative)));
    // A relative offset adds 10 to each time, so the keys at 2 and 4 land at 12 and 14, and
    // halfway between them is 13.
    EXPECT_EQ(X(13), 1);
    EXPECT_EQ(scene->GetTakeInfo("Walk")->local_time_span.start, Seconds(10));
    ASSERT_TRUE(Read(file, offset(ImportOffsetType::kAbsolute)));
    // An absolute offset moves the first key to 10. The shift is 10 - 2 = 8, the keys land at 10
    // and 12, and halfway is 11.
    EXPECT_EQ(X(11), 1);
    // Without keys there is nothing to align with the offset, so the span keeps its stop at 4.
    ASSERT_TRUE(Read(WithTakes({Take("Still", 4, {})}), offset(ImportOffsetType::kAbsolute)));
    EXPECT_EQ(scene->GetTakeInfo("Still")->local_time_span.stop, Seconds(4));
}

TEST_P(Fbx6Takes, TakeFileOpensOnlyByARelativeName) {
    const std::string path =
        folder.Write("takes/walk.tak", Bytes({{"LocalTime", Seconds(0), Seconds(5)}, Moving({{0, 5}})}));
    // Each expected number is both the key's value and the stop time, so one number tells which
    // source was used: 5 for the take file, 1 for the take inside the scene file. The last name
    // points to the file that exists, but as a full path, and must fall back to 1.
    for (const auto& [name, expected] :
         {std::pair<std::string, double>{"takes\\walk.tak", 5}, {"missing.tak", 1}, {path, 1}}) {
        ASSERT_TRUE(Read(WithTakes({Take("Walk", 1, {{"FileName", name}, Moving({{0, 1}})})})));
        EXPECT_EQ(X(0), expected) << name;
        EXPECT_EQ(scene->GetTakeInfo("Walk")->local_time_span.stop, Seconds(expected));
    }
}

TEST_P(Fbx6Takes, MergingBakesTimeWarpsThatCanBeSampled) {
    // The first warp maps 0.5 to 1, where the curve gives 4. A curve with one key stays at 3
    // whatever the warp. A warp with one key, or one that lasts 1e8 seconds, is dropped without
    // being sampled, which leaves the curve's plain value of 2 at half a second.
    const struct {
        std::vector<std::pair<double, double>> warp, curve;
        double at_half_second;
    } cases[] = {
        {{{0, 0}, {1, 2}}, {{0, 0}, {2, 8}}, 4},
        {{{0, 0}, {1, 2}}, {{0, 3}}, 3},
        {{{0, 1}}, {{0, 0}, {2, 8}}, 2},
        {{{0, 0}, {1e8, 2}}, {{0, 0}, {2, 8}}, 2},
    };
    for (const auto& [warp, curve, at_half_second] : cases) {
        const FbxField x = Curve("X", curve).Add(Block{{"TimeWarpID", 7}});
        ASSERT_TRUE(
            Read(WithTakes({Take("Walk", 1,
                                 {{"TimeWarps", Block{{"TW", 7, Block{Curve("Warp", warp)}}}},
                                  {"Model", "Model::A",
                                   Block{{"Channel", "Transform", Block{{"Channel", "T", Block{x}}}}}}})}),
                 WithOption(fbx_option::kMergeLayerAndTimeWarp, true)));
        EXPECT_EQ(FindNode("A")->LclTranslation.GetKFCurveNode()->GetTimeWarp(), nullptr);
        EXPECT_NEAR(X(0.5), at_half_second, 1e-4);
    }
}

TEST_P(Fbx6Takes, BakingStopsWhenTheFileHasUsedUpItsSamples) {
    const FbxField x = Curve("X", {{0, 0}, {2, 8}}).Add(Block{{"TimeWarpID", 7}});
    ASSERT_TRUE(Read(WithTakes({Take(
        "Walk", 1,
        {{"TimeWarps", Block{{"TW", 7, Block{Curve("Warp", {{0, 0}, {1, 2}})}}}},
         {"Model", "Model::A", Block{{"Channel", "Transform", Block{{"Channel", "T", Block{x}}}}}}})})));
    // The file was read without merging, so the warp is still there for this direct call. One
    // sample is too few for the bake, which then takes nothing from the allowance and leaves the
    // plain value 2 rather than the warped 4.
    Allowance baked_samples(1);
    fbx::MergeLayerAndTimeWarp(*FindNode("A")->LclTranslation.GetKFCurveNode(), baked_samples);
    EXPECT_EQ(baked_samples.Left(), 1);
    EXPECT_NEAR(X(0.5), 2, 1e-4);
}

TEST_P(Fbx6Takes, LayersAddUpWhetherOrNotTheyAreMerged) {
    // The layer's channel takes only the block of the helper's field, because the entry has its
    // own name in front.
    const FbxField layered =
        Curve("Glow", {{0, 10}, {1, 20}})
            .Add(Block{{"LayerChannel", Curve("", {{0, 1}, {1, 3}}).Add(Block{{"LayerID", 1}}).block}});
    for (const bool merge : {false, true}) {
        ASSERT_TRUE(Read(WithTakes({Take("Walk", 1, {{"Material", "Material::M", Block{layered}}})}),
                         WithOption(fbx_option::kMergeLayerAndTimeWarp, merge)));
        KFCurveNode& channel =
            *Member<KFbxSurfaceMaterial>("M")->RootProperty.FindChild("Glow").GetKFCurveNode();
        double value = 0;
        channel.Evaluate({&value, 1}, Seconds(0.5));
        // Halfway, the base gives 15 and the layer 2. The sum must be 17 both when the layer is
        // kept and when it is baked into the base curve.
        EXPECT_NEAR(value, 17, 1e-4);
        EXPECT_EQ(channel.GetLayer() == nullptr, merge);
    }
}

}  // namespace
}  // namespace zntkit::test::fbx6
