/*
 * Builds scenes in the older FBX layouts, writes each as ASCII and as binary, and checks the
 * meshes, materials, textures and placement in the frame that the library returns. One scene nests
 * its data in the fields of the models, and the other joins separate objects by connections. Each
 * pass of the loops has its own folder, so nothing carries over between encodings.
 */
#include "tests/support/fbx5_fields.h"
#include "tests/support/loaded_model.h"
#include "tests/support/record_matchers.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test::fbx5 {
namespace {

constexpr FbxEncoding kEncodings[] = {FbxEncoding::kAscii, FbxEncoding::kBinary};

TEST(Fbx5Library, Version2000MeshReachesTheHostAndTheFileStaysAsItWas) {
    // The mesh has no placement of its own: Parent names it among its children, so the (1, 2, 3)
    // expected below comes down from there.
    const Block fields{
        Null("Parent", {{"Children", "Model::Pane"}, PlacedAt(1, 2, 3)}),
        Mesh("Pane", {{"Material", "Glass", Block{{"Shininess", 12.8}, {"Alpha", 0.25}}},
                      {"MaterialAssignation", "AllSame"},
                      LegacyTexture("Frost"),
                      {"TextureMode", "ByModel"}}),
        Media({Clip("Frost", {{"Filename", "maps/frost.tga"}})}),
    };
    for (const FbxEncoding encoding : kEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        const TempFolder folder;
        const std::string bytes =
            BuildFbx(fields, {.encoding = encoding, .version = 2000, .header = std::nullopt});
        const LoadedModel model{folder.Write("old.fbx", bytes)};
        const S3DFrame& frame = model.Frame();
        ASSERT_EQ(frame.meshCount, 1u);
        const S3DMesh& mesh = frame.meshes[0];
        EXPECT_EQ(mesh.groups[0].triangleCount, 3u);
        EXPECT_THAT(TranslationOf(mesh.matrix), Floats(1, 2, 3));
        // The file's 12.8 arrives divided by 1.28, as 10, while the alpha is taken over as the
        // opacity.
        EXPECT_FLOAT_EQ(mesh.materials[0].shininess, 10);
        EXPECT_FLOAT_EQ(mesh.materials[0].opacity, 0.25f);
        ASSERT_EQ(mesh.diffuseTextureCount, 1u);
        EXPECT_TRUE(std::u16string_view(mesh.diffuseTextures[0].path).ends_with(u"frost.tga"));
        // Read while the model is still loaded, so a load that wrote to its source would show
        // here.
        EXPECT_EQ(folder.Read("old.fbx"), bytes);
    }
}

TEST(Fbx5Library, Version58ModelsShareAMergedMaterialAndMove) {
    const Block layers{Layer(0, {{"LayerElementMaterial", 0}, {"LayerElementTexture", 0}})};
    // Red and Rouge differ only in name, and each mesh is connected to one of them. One texture
    // serves both meshes, and only Cube has a track in the take.
    const Block fields =
        Scene({Mesh("Cube", layers),
               Mesh("Slab", layers),
               Material("Red", 0.5),
               Material("Rouge", 0.5),
               {"Texture", "Texture::Brick", "", Block{{"FileName", "brick.tga"}}}},
              {Connect("Model::Cube"), Connect("Model::Slab"), Connect("Material::Rouge", "Model::Cube"),
               Connect("Material::Red", "Model::Slab"), Connect("Texture::Brick", "Model::Cube"),
               Connect("Texture::Brick", "Model::Slab")},
              {Takes({{"Model", "Model::Cube", Block{Slide({{0, 0}, {2, 8}})}}})});
    for (const FbxEncoding encoding : kEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        const TempFolder folder;
        const LoadedModel model{folder.Write(
            "model.fbx", BuildFbx(fields, {.encoding = encoding, .version = kConnectedVersion}))};
        // One second is halfway from 0 to 8 over two seconds, hence the 4 below.
        const S3DFrame& frame = model.Frame(1000);
        ASSERT_EQ(frame.meshCount, 2u);
        EXPECT_THAT(TranslationOf(frame.meshes[0].matrix), Floats(4, 0, 0));
        for (const S3DMesh& mesh : std::span(frame.meshes, frame.meshCount)) {
            EXPECT_THAT(mesh.materials[0].diffuse, Floats(0.5, 0, 0));
            EXPECT_EQ(mesh.groups[0].triangleCount, 3u);
            // An index into the mesh's own textures, so it is 0 in both meshes.
            EXPECT_EQ(mesh.groups[0].diffuseTexture, 0);
        }
    }
}

}  // namespace
}  // namespace zntkit::test::fbx5
