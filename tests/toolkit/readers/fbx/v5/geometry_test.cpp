/*
 * Imports meshes and patches and checks their layers, shapes, materials and textures, often with
 * lists that are too short, too long or out of range. Each test describes a file as nested fields,
 * passes it to Read and then looks at the scene. Files without a version argument use the legacy
 * form, where layers, materials and textures stand inside the mesh; those with kConnectedVersion
 * keep materials as separate objects tied by connections. ItemsOf turns the toolkit's arrays into
 * vectors, so that a layer's direct array (the values) and index array (which value each place
 * uses) can be compared whole.
 */
#include <numeric>

#include "tests/toolkit/readers/fbx/v5/fixture.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/surfaces/patch.h"

namespace zntkit::test::fbx5 {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using MappingMode = KFbxLayerElementMappingMode;

ZNT_FBX5_SUITE(Fbx5Geometry);

FbxField TextureLayer(Block info) {
    return {"GeometryLayer", Block{{"LayerTextureInfo", std::move(info)}}};
}

// Gives an empty string when no texture is connected, so tests can compare names without a null
// check. The material itself must exist.
std::string DiffuseTextureName(const KFbxSurfaceMaterial* material) {
    const KFbxObject* const texture = material->RootProperty.FindChild("DiffuseColor").GetSrcObject();
    return texture ? texture->GetName() : "";
}

TEST_P(Fbx5Geometry, LegacyFieldsFillTheFirstLayer) {
    // In Good, sixteen numbers make five normals with one left over, and the normals still load.
    // In Bad, each field lacks something: a group for the third polygon, a material to assign, the
    // colour indices, or the mapping type of the UVs.
    ASSERT_TRUE(Read({
        Mesh("Good", {{"Normals", Doubles({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 9})},
                      {"PolygonGroup", Ints({4, 5, 6})},
                      {"VertexColorInfo", Block{{"MappingInformationType", "ByVertice"},
                                                {"Colors", Doubles({1, 0, 0, 1})},
                                                {"ColorIndex", Ints({0, 0, 0, 0, 0})}}},
                      LegacyTexture("Wood"),
                      {"UClosed", 1},
                      {"GeometryUVInfo", Block{{"MappingInformationType", "ByPolygon"},
                                               {"TexturePUV", Doubles({0, 0, 1, 0, 1, 1})}}},
                      {"Shape", "Bulge",
                       Block{{"Indexes", Ints({1, 99})},
                             {"Vertices", Doubles({0, 0, 2, 1, 1, 1})},
                             {"Normals", Doubles({1, 0, 0})}}}}),
        Mesh("Bad", {{"PolygonGroup", Ints({4, 5})},
                     {"MaterialAssignation", "AllSame"},
                     {"Materials", 0},
                     {"VertexColorInfo",
                      Block{{"MappingInformationType", "ByVertice"}, {"Colors", Doubles({1, 0, 0, 1})}}},
                     {"GeometryUVInfo", Block{{"TextureUV", Doubles({0, 0})}}}}),
    }));
    const KFbxMesh& good = *FindNode("Good")->GetMesh();
    EXPECT_EQ(good.GetLayer(0)->GetNormals()->GetMappingMode(), MappingMode::kByControlPoint);
    EXPECT_EQ(good.GetPolygons()[2].group, 6);
    EXPECT_EQ(good.GetLayer(0)->GetVertexColors()->GetIndexArray().GetCount(), 5);
    EXPECT_THAT(ItemsOf(good.GetLayer(0)->GetUVs()->GetIndexArray()), ElementsAre(0, 1, 2));
    EXPECT_TRUE(good.GetSurfaceDescription().u_closed);
    // Shapes in the file hold offsets, which are added to the base mesh. For normals, (0, 0, 1) +
    // (1, 0, 0) = (1, 0, 1), with no scaling back to unit length. The entry for point 99, which
    // the mesh doesn't have, must not upset the import.
    EXPECT_EQ(good.GetShape(0)->ControlPoints()[1].ToDouble3(), (KFbxDouble3{1, 0, 2}));
    EXPECT_EQ(good.GetShape(0)->GetNormals()->GetAt(1).ToDouble3(), (KFbxDouble3{1, 0, 1}));

    const KFbxMesh& bad = *FindNode("Bad")->GetMesh();
    // A group list that is too short is dropped whole, so even the second polygon gets 0 and not
    // 5.
    EXPECT_EQ(bad.GetPolygons()[1].group, 0);
    EXPECT_EQ(bad.GetLayer(0)->GetVertexColors()->GetDirectArray().GetCount(), 0);
    EXPECT_EQ(bad.GetLayer(0)->GetMaterials(), nullptr);
    EXPECT_EQ(bad.GetLayer(0)->GetUVs(), nullptr);
}

TEST_P(Fbx5Geometry, GeometryLayersTrustNoCountAndNoIndex) {
    // Large enough that reserving memory for such a count, or indexing with it, would make the
    // test fail.
    constexpr int kHuge = 2'000'000'000;
    ASSERT_TRUE(Read({Mesh("Mesh", {LegacyTexture("A"),
                                    LegacyTexture("B"),
                                    {"TextureId", Ints({1, kHuge, -1})},
                                    TextureLayer({{"TextureMode", 6},
                                                  {"TextureId", Ints({1, 7, 1})},
                                                  {"UVMode", 4},
                                                  {"UVCount", kHuge},
                                                  {"UV", Doubles({0, 0, 1, 1})},
                                                  {"UVId", Ints({1, -3, 2, 1, 0, 1, 1})}})})}));
    const KFbxMesh& mesh = *FindNode("Mesh")->GetMesh();
    KFbxTexture* const a = scene->GetTexture("A");
    KFbxTexture* const b = scene->GetTexture("B");
    // The first layer keeps both textures and gains a third entry holding A, which the oversized
    // id points to. An id of -1 stays as no texture.
    EXPECT_THAT(ItemsOf(mesh.GetLayer(0)->GetDiffuseTextures()->GetDirectArray()), ElementsAre(a, b, a));
    EXPECT_THAT(ItemsOf(mesh.GetLayer(0)->GetDiffuseTextures()->GetIndexArray()), ElementsAre(1, 2, -1));
    const KFbxLayer& layer = *mesh.GetLayer(1);
    // Further layers list just the textures they use: id 1 becomes entry 0, and id 7, which
    // matches no texture, becomes -1.
    EXPECT_THAT(ItemsOf(layer.GetDiffuseTextures()->GetDirectArray()), ElementsAre(b));
    EXPECT_THAT(ItemsOf(layer.GetDiffuseTextures()->GetIndexArray()), ElementsAre(0, -1, 0));
    // The count comes from the two pairs present in UV, not from UVCount.
    EXPECT_EQ(layer.GetUVs()->GetDirectArray().GetCount(), 2);
    // With two UVs the valid ids are 0 and 1, so -3 and 2 both read as 0. The last two of the
    // seven ids are surplus and ignored.
    EXPECT_THAT(ItemsOf(layer.GetUVs()->GetIndexArray()), ElementsAre(1, 0, 0, 1, 0));
}

TEST_P(Fbx5Geometry, ShortGeometryLayerListsReadAsZeros) {
    ASSERT_TRUE(Read({Mesh("Mesh", {LegacyTexture("A"), LegacyTexture("B"),
                                    TextureLayer({{"TextureMode", 6},
                                                  {"TextureId", Ints({1})},
                                                  {"UVMode", 4},
                                                  {"UVCount", 2},
                                                  {"UV", Doubles({0, 0, 1, 1})},
                                                  {"UVId", Ints({1})}})})}));
    const KFbxLayer& layer = *FindNode("Mesh")->GetMesh()->GetLayer(1);
    // The ids read as 1, 0, 0, and textures are entered in order of first use, so B comes before A
    // and the indices become 0, 1, 1.
    EXPECT_THAT(ItemsOf(layer.GetDiffuseTextures()->GetDirectArray()),
                ElementsAre(scene->GetTexture("B"), scene->GetTexture("A")));
    EXPECT_THAT(ItemsOf(layer.GetDiffuseTextures()->GetIndexArray()), ElementsAre(0, 1, 1));
    EXPECT_THAT(ItemsOf(layer.GetUVs()->GetIndexArray()), ElementsAre(1, 0, 0, 0, 0));
}

TEST_P(Fbx5Geometry, ZerosOfShortLayerListsStayWithinTheFileSize) {
    // A thousand points, enough room for the zeros of one layer in either encoding, and one polygon through
    // them.
    std::vector<int> corners(1000);
    std::iota(corners.begin(), corners.end(), 0);
    // A polygon's last corner is stored as its bitwise complement, which is negative: ~999 =
    // -1000. Without it the polygon would have no end.
    corners.back() = ~corners.back();
    Block fields{{"Vertices", Doubles(std::vector<double>(3000, 1.0))},
                 {"PolygonVertexIndex", Ints(corners)},
                 LegacyTexture("A")};
    // Each layer gives one id and lacks 999, so twenty layers would call for 19,980 zeros.
    for (int i = 0; i < 20; ++i) {
        fields.push_back(TextureLayer({{"UVMode", 8}, {"UVId", Ints({0})}}));
    }
    ASSERT_TRUE(Read({Model("Mesh", std::move(fields))}));
    const KFbxMesh& mesh = *FindNode("Mesh")->GetMesh();
    EXPECT_EQ(mesh.GetLayer(1)->GetUVs()->GetIndexArray().GetCount(), 1000);
    // By the last layer the allowance is used up, so it keeps the one id that the file holds.
    EXPECT_EQ(mesh.GetLayer(mesh.GetLayerCount() - 1)->GetUVs()->GetIndexArray().GetCount(), 1);
}

TEST_P(Fbx5Geometry, LayersMayLeaveGapsWithinTheLimit) {
    const std::vector<std::pair<const char*, int>> entries{{"LayerElementNormal", 0}};
    ASSERT_TRUE(
        Read(Scene({Mesh("Mesh", {Element("LayerElementNormal", "ByEdge", "Direct", {}), Layer(2, entries),
                                  Layer(-1, entries), Layer(2'000'000'000, entries)})}),
             kConnectedVersion));
    // Layer 2 brings the empty layers 0 and 1 into being, which makes three. The negative and the
    // huge layer number are ignored and add nothing.
    ASSERT_EQ(scene->GetGeometry(0)->GetLayerCount(), 3);
    // ByEdge is not carried over as a mapping, but the element itself still arrives.
    EXPECT_EQ(scene->GetGeometry(0)->GetLayer(2)->GetNormals()->GetMappingMode(), MappingMode::kNone);
}

TEST_P(Fbx5Geometry, LegacyMaterialsAreConverted) {
    const Block patch{
        {"Type", "Patch"},
        {"Dimensions", 2, 2},
        {"Material", "Glass", Block{{"ShadingModel", "Phong"}, {"Shininess", 12.8}, {"Alpha", 0.25}}}};
    // Files of version 2000 hold shininess on a scale of 128, so 12.8 * 100 / 128 = 10, while
    // version 3000 is taken as it stands.
    for (const auto& [version, shininess] : {std::pair(2000, 10.0), std::pair(3000, 12.8)}) {
        ASSERT_TRUE(Read({Model("Pane", patch)}, version));
        // The patch lists no points, so the four come from its dimensions, 2 * 2.
        EXPECT_EQ(FindNode("Pane")->GetPatch()->GetControlPointsCount(), 4);
        const auto* const material = KFbxObjectCast<KFbxSurfacePhong>(FindNode("Pane")->GetMaterial(0));
        ASSERT_NE(material, nullptr);
        EXPECT_DOUBLE_EQ(material->GetShininessExponent().Get(), shininess);
        // Legacy files store opacity, so an alpha of 0.25 becomes 1 - 0.25 = 0.75.
        EXPECT_EQ(material->GetTransparencyFactor().Get(), 0.75);
        EXPECT_EQ(material->GetShadingModel().Get(), "phong");
    }
}

TEST_P(Fbx5Geometry, LegacyTexturesGetTheFilesOfTheirClips) {
    // Has to exist before the import, because the reader chooses a relative path if a file is
    // found there.
    folder.Write("maps/near.tga", "x");
    const FbxField placed = LegacyTexture("Far").Add(
        Block{{"TextureAlpha", 1.7}, {"Scaling", 2.0, 3.0}, {"TextureUse", "LightMap"}});
    ASSERT_TRUE(
        Read({Mesh("Mesh", {LegacyTexture("Near"), placed, LegacyTexture("Packed")}),
              Media({Clip("Near", {{"Filename", "gone/near.tga"}, {"RelativeFilename", "maps/near.tga"}}),
                     Clip("Far", {{"Filename", "gone/far.tga"}, {"RelativeFilename", "maps/far.tga"}}),
                     Clip("Packed", {{"Filename", "packed.tga"}, {"Content", Raw("pixels")}})})}));
    const KFbxTexture& far_texture = *scene->GetTexture("Far");
    EXPECT_THAT(scene->GetTexture("Near")->GetFileName(), EndsWith("maps\\near.tga"));
    // Neither of Far's paths leads to a file, so the absolute one is kept.
    EXPECT_THAT(far_texture.GetFileName(), EndsWith("gone\\far.tga"));
    // Embedded content is written to a folder named after the model, and the texture then points
    // there.
    EXPECT_THAT(scene->GetTexture("Packed")->GetFileName(), EndsWith("model.fbm\\packed.tga"));
    EXPECT_EQ(folder.Read("model.fbm/packed.tga"), "pixels");
    // The alpha of 1.7 is held to 1. Scaling gives two numbers, so the third stays at 1.
    EXPECT_EQ(far_texture.GetDefaultAlpha(), 1);
    EXPECT_THAT(far_texture.Scaling.Get(), ElementsAre(2, 3, 1));
    EXPECT_EQ(far_texture.GetTextureUse(), KFbxTexture::TextureUse::kLightMap);
}

TEST_P(Fbx5Geometry, MaterialGetsTheTextureThatAllItsPolygonsUse) {
    ASSERT_TRUE(Read({Mesh("Mesh", {LegacyMaterial("Mixed", 0.25),
                                    LegacyMaterial("Plain", 0.5),
                                    {"MaterialAssignation", "ByPolygon"},
                                    {"Materials", Ints({0, 1, 0})},
                                    LegacyTexture("A"),
                                    LegacyTexture("B"),
                                    {"TextureMode", "ByPolygon"},
                                    {"TextureId", Ints({0, 1, 1})}})}));
    // Mixed covers polygons 0 and 2, which use A and B, so no single texture fits it. Plain covers
    // polygon 1 alone, which uses B.
    EXPECT_EQ(DiffuseTextureName(scene->GetMaterial("Mixed")), "");
    EXPECT_EQ(DiffuseTextureName(scene->GetMaterial("Plain")), "B");
}

TEST_P(Fbx5Geometry, EqualMaterialsMergeOnlyWhenTheirTexturesDo) {
    // The materials differ in name only. Whether their textures count as equal depends on the
    // media, not on the texture name.
    const auto mesh = [](const char* name, const char* texture, const char* media) {
        return Mesh(name, {LegacyMaterial(name, 0.5),
                           {"MaterialAssignation", "AllSame"},
                           {"Texture", texture, Block{{"Media", media}}},
                           {"TextureMode", "ByModel"}});
    };
    ASSERT_TRUE(Read({mesh("A", "Wood", "wood"), mesh("B", "Wood 2", "wood"), mesh("C", "Wood 3", "oak")}));
    EXPECT_EQ(scene->GetTextureCount(), 2);
    EXPECT_EQ(scene->GetMaterialCount(), 2);
    // After the merge, B's layer must refer to the survivors from mesh A, since its own texture
    // and material are gone.
    EXPECT_THAT(ItemsOf(FindNode("B")->GetMesh()->GetLayer(0)->GetDiffuseTextures()->GetDirectArray()),
                ElementsAre(scene->GetTexture("Wood")));
    EXPECT_THAT(ItemsOf(FindNode("B")->GetMesh()->GetLayer(0)->GetMaterials()->GetDirectArray()),
                ElementsAre(scene->GetMaterial("A")));
    EXPECT_EQ(DiffuseTextureName(FindNode("B")->GetMaterial(0)), "Wood");
    EXPECT_EQ(DiffuseTextureName(FindNode("C")->GetMaterial(0)), "Wood 3");
}

TEST_P(Fbx5Geometry, PolygonsKeepTheirMaterialsThroughAMerge) {
    for (const char* reference : {"IndexToDirect", "Direct"}) {
        // Material ids follow the order of the connections, not of the objects: 0 is Rouge, 1 is
        // Red and 2 is Dark. Red and Rouge are equal and Red stands first among the objects, so it
        // survives.
        ASSERT_TRUE(Read(
            Scene({Mesh("Mesh", {Element("LayerElementMaterial", "ByPolygon", reference,
                                         {{"Materials", Ints({0, 1, 2})}}),
                                 Layer(0, {{"LayerElementMaterial", 0}})}),
                   Mesh("Other"), Material("Red", 1), Material("Rouge", 1), Material("Dark", 0.25)},
                  {Connect("Model::Mesh"), Connect("Model::Other"), Connect("Material::Rouge", "Model::Mesh"),
                   Connect("Material::Red", "Model::Mesh"), Connect("Material::Dark", "Model::Mesh"),
                   Connect("Material::Rouge", "Model::Other")}),
            kConnectedVersion));
        const KFbxLayerElementMaterial& element = *FindNode("Mesh")->GetMesh()->GetLayer(0)->GetMaterials();
        EXPECT_EQ(scene->GetMaterialCount(), 2);
        EXPECT_THAT(ItemsOf(element.GetDirectArray()),
                    ElementsAre(scene->GetMaterial("Red"), scene->GetMaterial("Dark")));
        // Polygons 0 and 1 now share entry 0, and Dark moves from 2 to 1. If the indices were left
        // alone, they would point past the shortened list.
        EXPECT_THAT(ItemsOf(element.GetIndexArray()), ElementsAre(0, 0, 1));
        EXPECT_EQ(FindNode("Other")->GetMaterial(0), scene->GetMaterial("Red"));
    }
}

}  // namespace
}  // namespace zntkit::test::fbx5
