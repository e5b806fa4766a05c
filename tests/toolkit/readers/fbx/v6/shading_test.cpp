/*
 * Tests how materials, textures and embedded media are read, and what the import writes to disk.
 * Videos carry their file content inside the scene, and the read places it in a model.fbm folder
 * beside model.fbx, where the tests inspect both the files and the names that the objects hold.
 * The last three tests deal with TIFF content stored under another extension, which is converted
 * and renamed under certain conditions. Their helpers work together: Tiff makes a real image,
 * Video embeds it and Names checks which file a video points to.
 */
#include "platform/file_system.h"
#include "tests/toolkit/readers/fbx/v6/fixture.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/geometry/images/image_converter.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/video.h"

namespace zntkit::test::fbx6 {
namespace {

using testing::ElementsAre;

class Fbx6Shading : public Fbx6Test {
protected:
    static FbxField Video(const char* name, const char* path, std::string_view content, int original_format) {
        return {"Video", name, "Clip",
                Block{Properties({Property("Path", "charptr", "", path)}),
                      {"Version", 101},
                      {"OriginalFormat", original_format},
                      {"Content", Raw(content)}}};
    }

    // Returns the bytes of a one-coloured image, which compresses extremely well. Each call
    // overwrites source.tif, so that file holds the latest image and can serve as a reference
    // afterwards.
    std::string Tiff(int width = 2, int height = 2, bool compress = false) const {
        KFbxImageConverterBuffer image;
        image.Init(width, height, true, ColorModel::kRgb, 3);
        std::fill(image.GetPixels().begin(), image.GetPixels().end(), 77);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(KFbxImageConverter::WriteTiffFile(folder.Path("source.tif"), compress, image));
        return folder.Read("source.tif");
    }

    // The video must exist, as the lookup is dereferenced without a check.
    bool Names(std::string_view video, std::string_view file) const {
        return platform::IsSameFile(Member<KFbxVideo>(video)->GetFileName(), folder.Path(file));
    }
};
ZNT_IN_BOTH_ENCODINGS(Fbx6Shading);

TEST_P(Fbx6Shading, SubTypeChoosesTheMaterialAndOldColoursAreConverted) {
    const auto material = [](const char* name, const char* sub_type, int version) {
        return FbxField{"Material", name, sub_type,
                        Block{{"Version", version},
                              {"ShadingModel", "phong"},
                              Properties({Property("Diffuse", "Vector3D", "", 0.1, 0.2, 0.3),
                                          Property("Opacity", "double", "", 0.25),
                                          Property("Shininess", "double", "", 7.0)})}};
    };
    ASSERT_TRUE(Read(
        Scene({material("Old", "", 101), material("New", "Lambert", 102), material("Odd", "Blinn", 101)})));
    const KFbxSurfacePhong& old = *Member<KFbxSurfacePhong>("Old");
    EXPECT_THAT(old.GetDiffuseColor().Get(), ElementsAre(0.1, 0.2, 0.3));
    // Old files store opacity, the opposite of transparency: 1 - 0.25 = 0.75. The conversion
    // depends on the version, so New at 102 keeps a factor of 0.
    EXPECT_EQ(old.GetTransparencyFactor().Get(), 0.75);
    EXPECT_EQ(old.GetShininessExponent().Get(), 7);
    // The sub type wins over the ShadingModel field, which says phong here.
    EXPECT_EQ(Member<KFbxSurfaceLambert>("New")->GetShadingModel().Get(), "Lambert");
    EXPECT_EQ(Member<KFbxSurfaceLambert>("New")->GetTransparencyFactor().Get(), 0);
    // Blinn has no class of its own, so the material falls back to the common base class.
    EXPECT_EQ(Member<KFbxSurfaceMaterial>("Odd")->GetClassId(), KFbxSurfaceMaterial::ClassId);
}

TEST_P(Fbx6Shading, TexturesTakeTheirFields) {
    ASSERT_TRUE(Read(Scene({{"Texture", "Texture::T", "",
                             Block{{"TextureName", "Texture::Bark"},
                                   {"Media", "Video::Clip"},
                                   {"ModelUVTranslation", 0.25, 0.5},
                                   {"Texture_Alpha_Source", "Alpha_Black"},
                                   {"Cropping", 1, 2, 2, 4}}},
                            {"LayeredTexture", "Texture::Stack", "", Block{{"BlendModes", 1, 5, 2}}}})));
    // TextureName replaces the name in the object's header, so the texture is found as Bark and
    // not as T.
    const KFbxTexture& texture = *Member<KFbxTexture>("Bark");
    EXPECT_EQ(texture.GetMediaName(), "Clip");
    EXPECT_EQ(texture.GetUVTranslation(), KFbxVector2(0.25, 0.5));
    EXPECT_EQ(texture.GetAlphaSource(), KFbxTexture::AlphaSource::kAlphaBlack);
    EXPECT_THAT(texture.GetCropping(), ElementsAre(1, 2, 2, 4));
    using Mode = KFbxTexture::BlendMode;
    EXPECT_THAT(ToVector(Member<KFbxLayeredTexture>("Stack")->GetBlendModes()),
                ElementsAre(Mode::kAdditive, Mode::kTranslucent, Mode::kModulate));
}

TEST_P(Fbx6Shading, EmbeddedMediaLandInTheFbmFolder) {
    // The name doubles as the content, which keeps the files distinct.
    const auto file = [](const char* name) {
        return FbxField{"File", Block{{"Filename", name}, {"Content", Raw(name)}}};
    };
    ASSERT_TRUE(Read(Scene(
        {Video("Video::V", "C:\\art\\bark.png", "picture", 1),
         {"Texture", "Texture::T", "", Block{}},
         {"BindingTable", "Table", "",
          Block{{"Entry", "Diffuse", "KFbxPropertyEntry", "kd", "Semantic"}, file("a.fx"), file("b.fx")}}},
        {Connect("Video::V", "Texture::T")})));
    // Just the last part of the stored Windows path is used, so the file lands in the media folder
    // and not under C:\art.
    EXPECT_EQ(folder.Read("model.fbm/bark.png"), "picture");
    // The texture has no path itself and takes over the file of the video connected to it.
    EXPECT_TRUE(
        platform::IsSameFile(Member<KFbxTexture>("T")->GetFileName(), folder.Path("model.fbm/bark.png")));
    EXPECT_TRUE(
        platform::IsSameFile(scene->GetDocumentInfo()->DocumentEmbeddedUrl.Get(), folder.Path("model.fbm")));
    const KFbxBindingTable& table = *Member<KFbxBindingTable>("Table");
    EXPECT_EQ(table.FindEntry("kd")->GetSource(), "Diffuse");
    // Several effect files share one property, separated by a bar.
    EXPECT_EQ(table.DescRelativeURL.Get(), "model.fbm/a.fx|model.fbm/b.fx");
}

TEST_P(Fbx6Shading, ImageThatWasEmbeddedAsTiffGetsThatExtensionOnEveryLoad) {
    // A and B hold the same image under the same name. C wants the name that their conversion
    // produces but has other content. D is a TIFF too, yet its format field is 1 and not 0.
    const Block file = Scene({Video("A", "bark.jpg", Tiff(), 0), Video("B", "bark.jpg", Tiff(), 0),
                              Video("C", "bark.tif", "another", 1), Video("D", "kept.jpg", Tiff(), 1)});
    // On the second pass the files of the first are already there, and the outcome must not
    // change.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(Read(file));
        // Written back uncompressed, as the image was stored.
        EXPECT_EQ(folder.Read("model.fbm/bark.tif"), folder.Read("source.tif"));
        EXPECT_TRUE(Names("A", "model.fbm/bark.tif") && Names("B", "model.fbm/bark.tif") &&
                    Names("D", "model.fbm/kept.jpg"));
        // C has to move to a different name, and no bark.jpg may remain from the conversion.
        EXPECT_FALSE(Names("C", "model.fbm/bark.tif") || folder.Has("model.fbm/bark.jpg"));
        // The relative name from the file would no longer match the converted image, so it is
        // cleared.
        EXPECT_STREQ(Member<KFbxVideo>("A")->GetRelativeFileName(), "");
    }
}

// A few kilobytes of file once wrote a gigabyte of pixels into the media folder.
TEST_P(Fbx6Shading, ConvertedImagesWriteNoMoreThanTheAllowanceForTheFileSize) {
    constexpr int kWidth = 1600;
    constexpr int kHeight = 1200;
    constexpr long long kPixelBytes = 3LL * kWidth * kHeight;
    // An image has 3 * 1600 * 1200 = 5,760,000 bytes of pixels. The allowance must lie between two
    // images and three, so that A and B fit and C does not.
    static_assert(3 * kPixelBytes > limits::kMinInflatedBytes && 2 * kPixelBytes < limits::kMinInflatedBytes);
    const std::string tiff = Tiff(kWidth, kHeight, true);
    // The embedded copies have to be tiny beside their pixels, or the file itself would be large
    // enough to matter for the allowance.
    ASSERT_LT(tiff.size(), kPixelBytes / 100);
    ASSERT_TRUE(Read(
        Scene({Video("A", "a.jpg", tiff, 0), Video("B", "b.jpg", tiff, 0), Video("C", "c.jpg", tiff, 0)})));
    EXPECT_TRUE(Names("A", "model.fbm/a.tif") && Names("B", "model.fbm/b.tif"));
    // Equal sizes show that B was written in full and not cut off at the limit.
    EXPECT_EQ(folder.Read("model.fbm/b.tif").size(), folder.Read("model.fbm/a.tif").size());
    EXPECT_GT(folder.Read("model.fbm/a.tif").size(), kPixelBytes);
    // Left as it was embedded, as an image that doesn't decode is.
    EXPECT_TRUE(Names("C", "model.fbm/c.jpg"));
    EXPECT_EQ(folder.Read("model.fbm/c.jpg"), tiff);
    EXPECT_FALSE(folder.Has("model.fbm/c.tif"));
}

TEST_P(Fbx6Shading, ConversionNeverReplacesAnotherFile) {
    // Put there before the read, under the very name the conversion would choose. With different
    // content in the way, the image keeps its .jpg name.
    folder.Write("model.fbm/bark.tif", "precious");
    ASSERT_TRUE(Read(Scene({Video("A", "bark.jpg", Tiff(), 0)})));
    EXPECT_EQ(folder.Read("model.fbm/bark.tif"), "precious");
    EXPECT_TRUE(Names("A", "model.fbm/bark.jpg"));
}

}  // namespace
}  // namespace zntkit::test::fbx6
