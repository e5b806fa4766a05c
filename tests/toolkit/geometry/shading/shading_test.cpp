/*
 * Checks materials, textures, videos and layered textures: their defaults, their equivalence rules
 * and the way file names and blend modes follow connections. Equivalence is tested by cloning an
 * object and changing one thing at a time. File names are set at one end of a connection and read
 * at the other, so the objects must be connected before a change can be seen to spread.
 */
#include <utility>

#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/scene/attributes/light.h"

namespace zntkit {
namespace {

using ShadingTest = SceneLayerTest;
using BlendMode = KFbxTexture::BlendMode;

TEST_F(ShadingTest, EachMaterialClassKeepsItsOwnDefaults) {
    // The second round reads the class templates that the first one filled.
    for (int round = 0; round < 2; ++round) {
        auto* phong = Make<KFbxSurfacePhong>();
        EXPECT_EQ(phong->GetShadingModel().Get(), "Phong");
        EXPECT_EQ(Make<KFbxSurfaceLambert>()->GetShadingModel().Get(), "Lambert");
        EXPECT_EQ(Make<KFbxSurfaceMaterial>()->GetShadingModel().Get(), "Unknown");
        EXPECT_EQ(phong->GetDiffuseColor().Get(), (KFbxDouble3{0.8, 0.8, 0.8}));
        EXPECT_EQ(phong->GetShininessExponent().Get(), 20.0);
        // Changes this instance alone: the next round must read 20 from a new material, not 5.
        phong->GetShininessExponent().Set(5.0);
    }
}

TEST_F(ShadingTest, PhongIsNoLambertButHasAPropertyForEveryChannel) {
    auto* phong = Make<KFbxSurfacePhong>();
    // The cast yields null because the two classes are siblings below the common material class,
    // which the next cast confirms.
    EXPECT_EQ(KFbxObjectCast<KFbxSurfaceLambert>(phong), nullptr);
    EXPECT_EQ(KFbxObjectCast<KFbxSurfaceMaterial>(phong), phong);
    for (const MaterialChannel& entry : KFbxMaterialChannelNames)
        EXPECT_TRUE(phong->RootProperty.FindChild(entry.property_name).IsValid()) << entry.property_name;
}

TEST_F(ShadingTest, MaterialEquivalenceIsOneSided) {
    auto* material = Make<KFbxSurfacePhong>("red");
    material->GetDiffuseColor().Set({1, 0, 0});
    KFbxSurfacePhong* copy = material->TypedClone(nullptr, CloneType::kCopy);
    KFbxPropertyHandle::CreateOnObject(copy, "Extra", DataType::kNumber);
    // A property found just on the argument does not count, but one found just on the object being
    // asked does. Hence Extra is ignored here and breaks the match in the reverse call.
    EXPECT_TRUE(material->IsEquivalent(*copy));
    EXPECT_FALSE(copy->IsEquivalent(*material));
    copy->GetSpecularFactor().Set(0.5);
    EXPECT_FALSE(material->IsEquivalent(*copy));
    EXPECT_FALSE(Make<KFbxSurfaceLambert>()->IsEquivalent(*Make<KFbxSurfacePhong>()));
}

TEST_F(ShadingTest, MappingAndUseAreStoredInTheFilesNumbering) {
    using Type = KFbxTexture::MappingType;
    auto* texture = Make<KFbxTexture>();
    // The planar type comes last because the check after the loop builds on it.
    for (const auto& [type, stored] : {std::pair{Type::kNone, 10},
                                       {Type::kUV, 0},
                                       {Type::kBox, 8},
                                       {Type::kEnvironment, 6},
                                       {Type::kPlanar, 2}}) {
        texture->SetMappingType(type);
        EXPECT_EQ(texture->CurrentMappingType.Get(), stored);
    }
    // The axis is part of the stored mapping number: the planar texture held 2 and now holds 1.
    texture->SetPlanarMappingNormal(KFbxTexture::PlanarNormal::kZ);
    EXPECT_EQ(texture->CurrentMappingType.Get(), 1);

    texture->SetTextureUse(KFbxTexture::TextureUse::kSphericalReflectionMap);
    EXPECT_EQ(texture->TextureTypeUse.Get(), 1);
    texture->TextureTypeUse.Set(4);
    EXPECT_EQ(texture->GetTextureUse(), KFbxTexture::TextureUse::kLightMap);
    texture->SetCropping(1, 2, 3, 4);
    // The setter and the getter order the middle two values differently, so 1, 2, 3, 4 comes back
    // as 1, 3, 2, 4.
    EXPECT_EQ(texture->GetCropping(), (std::array{1, 3, 2, 4}));
}

TEST_F(ShadingTest, TexturesMergeDespiteRunningNumbersAndWrapping) {
    auto* texture = Make<KFbxTexture>("wood");
    texture->SetFileName("wood.png");
    texture->SetRotation(0, 0, 45);
    // A number separated from the name by a space is ignored, with white space after it, while the
    // one in "wood_1" belongs to the name. Wrapping and the relative file name do not matter
    // either; the file name, scale and cropping do.
    const struct {
        void (*change)(KFbxTexture&);
        bool equivalent;
    } cases[] = {
        {[](KFbxTexture& t) { t.SetName("wood 12\t"); }, true},
        {[](KFbxTexture& t) { t.WrapModeU.Set(KFbxTexture::WrapMode::kClamp); }, true},
        {[](KFbxTexture& t) { t.SetRelativeFileName("other.png"); }, true},
        {[](KFbxTexture& t) { t.SetName("wood_1"); }, false},
        {[](KFbxTexture& t) { t.SetFileName("other.png"); }, false},
        {[](KFbxTexture& t) { t.SetScale(2, 1); }, false},
        {[](KFbxTexture& t) { t.SetCropping(0, 0, 0, 1); }, false},
    };
    for (const auto& test : cases) {
        // Each case starts from a fresh copy, so one change cannot hide the effect of another. The
        // index printed on failure identifies the case.
        KFbxTexture* copy = texture->TypedClone(nullptr, CloneType::kCopy);
        test.change(*copy);
        EXPECT_EQ(texture->IsEquivalent(*copy), test.equivalent) << &test - cases;
    }
}

TEST_F(ShadingTest, AVideoKeepsItsUsersFileNamesInStep) {
    auto* video = Make<KFbxVideo>("clip");
    auto* texture = Make<KFbxTexture>();
    auto* light = Make<KFbxLight>();
    video->SetFileName("/maps/a.png");
    video->SetRelativeFileName("a.png");
    // The video had its names before it was connected, so connecting alone must hand them over.
    texture->ConnectSrcObject(video);
    light->ConnectSrcObject(video);
    EXPECT_STREQ(texture->GetFileName(), "/maps/a.png");
    EXPECT_STREQ(texture->GetRelativeFileName(), "a.png");
    EXPECT_EQ(texture->GetMediaName(), "clip");
    EXPECT_EQ(light->RootProperty.FindChild("FileName").Get<KString>(), "/maps/a.png");

    // Set on the texture, this name has to reach the video as well: the clones of the video below
    // report it.
    EXPECT_TRUE(texture->SetFileName("/maps/b.png"));
    EXPECT_TRUE(video->SetRelativeFileName("b.png"));
    // Empty and null names are refused, and the names set before them stay.
    EXPECT_FALSE(texture->SetFileName(""));
    EXPECT_FALSE(video->SetRelativeFileName(nullptr));
    EXPECT_STREQ(texture->GetRelativeFileName(), "b.png");
    for (const CloneType type : {CloneType::kInstance, CloneType::kCopy}) {
        const KFbxVideo* clone = video->TypedClone(nullptr, type);
        EXPECT_EQ(clone->GetFileName(), "/maps/b.png");
        EXPECT_STREQ(clone->GetRelativeFileName(), "b.png");
    }
}

TEST_F(ShadingTest, AFileNameTravelsAlongAChainOfAnyLength) {
    auto* last = Make<KFbxTexture>();
    KFbxTexture* first = last;
    // Each video is shared by two neighbouring textures, so the name passes from texture to video
    // to texture through 20,000 videos. A walk that nested calls for every link could exhaust the
    // stack.
    for (int link = 0; link < 20'000; ++link) {
        auto* video = Make<KFbxVideo>();
        first->ConnectSrcObject(video);
        first = Make<KFbxTexture>();
        first->ConnectSrcObject(video);
    }
    EXPECT_TRUE(first->SetFileName("far.png"));
    EXPECT_STREQ(last->GetFileName(), "far.png");
}

TEST_F(ShadingTest, BlendModesFollowTheLayersOfALayeredTexture) {
    auto* layered = Make<KFbxLayeredTexture>();
    auto* twin = Make<KFbxLayeredTexture>();
    KFbxTexture* layers[] = {Make<KFbxTexture>(), Make<KFbxTexture>(), Make<KFbxTexture>()};
    // There is no layer yet, so index 0 is out of range.
    EXPECT_FALSE(layered->SetTextureBlendMode(0, BlendMode::kModulate));
    // The modes are set before any layer is connected. The first two layers take them in order and
    // the third gets translucent; disconnecting the middle layer then removes modulate, leaving
    // additive and translucent.
    layered->SetBlendModes(std::vector{BlendMode::kAdditive, BlendMode::kModulate});
    for (const KFbxTexture* layer : layers)
        layered->ConnectSrcObject(layer);
    layered->DisconnectSrcObject(layers[1]);
    const std::span<const BlendMode> modes = layered->GetBlendModes();
    EXPECT_EQ(std::vector(modes.begin(), modes.end()),
              (std::vector{BlendMode::kAdditive, BlendMode::kTranslucent}));

    twin->ConnectSrcObject(layers[0]);
    twin->ConnectSrcObject(layers[2]);
    EXPECT_FALSE(layered->IsEquivalent(*twin));
    // Both objects now have the same layers, and this brings the first mode in line; the second is
    // translucent on both sides already.
    twin->SetTextureBlendMode(0, BlendMode::kAdditive);
    EXPECT_TRUE(layered->IsEquivalent(*twin));
    // A layered texture gives no clone of the copy type.
    EXPECT_EQ(layered->Clone(nullptr, CloneType::kCopy), nullptr);
}

}  // namespace
}  // namespace zntkit
