/*
 * Fills materials, textures, videos, binding tables and caches from the file's current object,
 * through the context's property reader and then through fields of their own. The properties come
 * first because later steps build on them: the conversion of old materials, the file name of a
 * video, the paths of a cache. Videos and binding tables share ExtractMedia, which writes embedded
 * content to disk, may swap it for a converted image through ConvertImage, and hands the final
 * names back in a MediaFile for the caller to store.
 */
#include "toolkit/readers/fbx/common/shading.h"

#include <algorithm>

#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/images/image_converter.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx {
namespace {

using Material = KFbxSurfaceMaterial;

constexpr int kFirstMaterialWithFactors = 102;
constexpr int kFirstVideoWithOriginalFormat = 101;

// A colour of the older materials, which had no factor beside it.
struct OldColor {
    const char* name;
    const char* color;
    const char* factor;
};

constexpr OldColor kOldLambertColors[] = {
    {"Emissive", Material::kEmissiveColor, Material::kEmissiveFactor},
    {"Ambient", Material::kAmbientColor, Material::kAmbientFactor},
    {"Diffuse", Material::kDiffuseColor, Material::kDiffuseFactor},
};
constexpr OldColor kOldSpecularColor{"Specular", Material::kSpecularColor, Material::kSpecularFactor};

constexpr Word<KFbxTexture::AlphaSource> kAlphaSources[] = {
    {"RGB_Intensity", KFbxTexture::AlphaSource::kRgbIntensity},
    {"Alpha_Black", KFbxTexture::AlphaSource::kAlphaBlack},
};

void ConvertOldColor(const KFbxPropertyHandle& root, const OldColor& old) {
    const KFbxPropertyHandle source = root.FindChild(old.name);
    if (!source.IsValid()) return;
    root.FindChild(old.color).Set(source.Get<KFbxDouble3>());
    // The old colour was complete by itself, so the factor must be 1: a "Diffuse" of 0.8, 0.4, 0.2
    // keeps these values, where another factor left by a template would scale them.
    root.FindChild(old.factor).Set(1.0);
}

void ConvertOldProperties(Material& material) {
    const auto* const phong = KFbxObjectCast<KFbxSurfacePhong>(&material);
    // A Phong material is a Lambert one too, so it goes through both sets of conversions;
    // materials of other kinds are left alone.
    const KFbxSurfaceLambert* const lambert = phong ? phong : KFbxObjectCast<KFbxSurfaceLambert>(&material);
    if (!lambert) return;
    const KFbxPropertyHandle& root = material.RootProperty;
    for (const OldColor& color : kOldLambertColors) {
        ConvertOldColor(root, color);
    }
    // Opacity and transparency are opposites: 0.75 becomes a factor of 0.25.
    if (const auto old = root.FindChild("Opacity"); old.IsValid())
        lambert->GetTransparencyFactor().Set(1.0 - old.Get<double>());
    if (!phong) return;
    ConvertOldColor(root, kOldSpecularColor);
    if (const auto old = root.FindChild("Shininess"); old.IsValid())
        phong->GetShininessExponent().Set(old.Get<double>());
    if (const auto old = root.FindChild("Reflectivity"); old.IsValid())
        phong->GetReflectionFactor().Set(old.Get<double>());
}

Material* CreateMaterial(KFbxManager& manager, const char* name, std::string_view shading_model) {
    if (ascii::EqualsNoCase(shading_model, "Phong")) return KFbxSurfacePhong::Create(&manager, name);
    if (ascii::EqualsNoCase(shading_model, "Lambert")) return KFbxSurfaceLambert::Create(&manager, name);
    return Material::Create(&manager, name);
}

KString MakeTiffFileName(const KString& name) {
    // The dot is looked for in the file name alone, since one in a folder's name is no extension.
    // "img.png" becomes "img.tif"; a name without an extension or with a TIFF one comes back
    // unchanged.
    const bool has_extension = KFbxExtractFileName(name).FindChar('.') >= 0;
    if (!has_extension || KFbxHasExtension(name, "tif") || KFbxHasExtension(name, "tiff")) return name;
    return name.Left(name.ReverseFind('.')) + ".tif";
}

bool HoldsImage(const KString& path, const KFbxImageConverterBuffer& image) {
    KFbxImageConverterBuffer stored;
    return KFbxImageConverter::ReadTiffFile(path, stored, false) && stored.GetWidth() == image.GetWidth() &&
           stored.GetColorModel() == image.GetColorModel() &&
           std::ranges::equal(stored.GetPixels(), image.GetPixels());
}

// The name of the file that holds the image afterwards, which is `extracted` when nothing else could be done.
// A file that is in the way is never replaced, but serves when an earlier load left this very image in it.
KString ConvertImage(const KFbxManager& manager, const KString& extracted, KFbxImageConverterBuffer& image) {
    const KString target = MakeTiffFileName(extracted);
    // A link at the target counts as being in the way itself, even if it leads nowhere.
    if (target != extracted && platform::GetStatus(target, platform::Links::kDoNotFollow)) {
        return HoldsImage(target, image) ? target : extracted;
    }
    // Without converters, a TIFF is written here, but not over the extracted file itself.
    if (manager.GetImageConverterCount() == 0) {
        return target != extracted && KFbxImageConverter::WriteTiffFile(target, false, image) ? target
                                                                                              : extracted;
    }
    for (int i = 0; i < manager.GetImageConverterCount(); ++i) {
        // Each converter starts from the target name afresh, since it may change the name it is
        // given. The first success decides.
        KString result = target;
        const KFbxImageConverter* converter = manager.GetImageConverter(i);
        if (converter && converter->Convert(ImageConversion::kFromBuffer, &result, &image)) return result;
    }
    return extracted;
}

}  // namespace

Material* ReadMaterial(ReadContext& context, const char* name, const char* shading_model,
                       Material* reference) {
    KFbx& file = context.file;
    // The caller's model wins unless it is empty; the pointer itself must not be null.
    if (!*shading_model) shading_model = file.FieldReadNamedString("ShadingModel", "Phong");
    if (reference && !AllowInstance(context, *reference)) reference = nullptr;
    Material* const material = reference ? reference->TypedClone(nullptr, CloneType::kInstance)
                                         : CreateMaterial(context.manager, name, shading_model);
    if (!material) return nullptr;
    // The template goes first, so that the properties of the file are laid over it. The conversion
    // of old properties comes last, since it reads what ReadProperties has stored.
    ApplyTemplate(context, material);
    if (reference) {
        material->SetName(name);
    } else {
        material->GetShadingModel().Set(shading_model);
    }
    material->GetMultiLayer().Set(ReadNamedBool(file, "MultiLayer"));
    context.ReadProperties(*material);
    if (file.FieldReadNamedInt("Version") < kFirstMaterialWithFactors) ConvertOldProperties(*material);
    return material;
}

void ReadTexture(ReadContext& context, KFbxTexture& texture) {
    KFbx& file = context.file;
    if (const FieldScope name{file, "TextureName"}) texture.SetName(ReadName(file));
    if (const FieldScope name{file, "FileName"}) texture.SetFileName(file.FieldReadString());
    if (const FieldScope name{file, "RelativeFilename"}) texture.SetRelativeFileName(file.FieldReadString());
    if (const FieldScope name{file, "Media"}) texture.SetMediaName(ReadName(file));
    context.ReadProperties(texture);
    // Read last, so these fields override any placement that came with the properties.
    ReadTexturePlacement(file, texture);
}

void ReadTexturePlacement(KFbx& file, KFbxTexture& texture) {
    KFbxDouble2 uv;
    if (file.FieldReadNamedDoubles("ModelUVTranslation", uv)) texture.SetUVTranslation({uv[0], uv[1]});
    if (file.FieldReadNamedDoubles("ModelUVScaling", uv)) texture.SetUVScaling({uv[0], uv[1]});
    if (const FieldScope source{file, "Texture_Alpha_Source"}) {
        // An unknown word gives kNone, but a missing field leaves the texture's own source.
        texture.SetAlphaSource(
            FindWord(kAlphaSources, file.FieldReadString()).value_or(KFbxTexture::AlphaSource::kNone));
    }
    if (const FieldScope cropping{file, "Cropping"}) {
        std::array<int, 4> edges;
        file.FieldReadInts(edges);
        texture.SetCropping(edges[0], edges[1], edges[2], edges[3]);
    }
}

void ReadLayeredTexture(ReadContext& context, KFbxLayeredTexture& texture) {
    using BlendMode = KFbxTexture::BlendMode;
    std::vector<BlendMode> modes;
    if (const FieldScope field{context.file, "BlendModes"}) {
        for (const int code : context.file.FieldReadRemainingInts()) {
            const auto mode = static_cast<BlendMode>(code);
            // A code outside the range is replaced, not dropped, so that the modes after it keep
            // their positions in the list.
            modes.push_back(mode >= BlendMode::kTranslucent && mode <= BlendMode::kModulate2
                                ? mode
                                : BlendMode::kTranslucent);
        }
    }
    texture.SetBlendModes(modes);
    context.ReadProperties(texture);
}

bool ReadVideo(ReadContext& context, KFbxVideo& video) {
    KFbx& file = context.file;
    const bool has_properties = context.ReadProperties(video);
    // With a video template behind it, the properties are taken as the whole description, and no
    // embedded content is extracted here.
    if (KFbxObjectCast<KFbxVideo>(video.GetTemplateObject())) return has_properties;

    video.SetUseMipMap(ReadNamedBool(file, "UseMipMap"));
    // These come before the media record, because ExtractMedia converts the image only when the
    // original format isn't asked for.
    if (file.FieldReadNamedInt("Version") >= kFirstVideoWithOriginalFormat) {
        video.SetOriginalFormat(ReadNamedBool(file, "OriginalFormat"));
        video.SetOriginalFilename(file.FieldReadNamedString("OriginalFilename"));
    }
    MediaFile media{video.GetFileName(), file.FieldReadNamedString("RelativeFilename"),
                    video.GetOriginalFormat(), video.GetOriginalFilename()};
    // A failed extraction is no failure of the video; what counts in the end is that it has a file
    // name.
    ExtractMedia(context, media);
    video.SetFileName(media.file_name);
    video.SetRelativeFileName(media.relative_name);
    return !media.file_name.IsEmpty();
}

bool ExtractMedia(ReadContext& context, MediaFile& media) {
    // Extraction and conversion may change the name in `media`, but the redirection needs the one
    // it came in with.
    const KString stored_name = media.file_name;
    const FieldScope content{context.file, "Content"};
    KFbxImageConverterBuffer image;
    bool decoded = false;
    // Before another loader of the same file can convert the extracted file and remove it.
    const auto decode = [&](const std::string& path) {
        if (media.original_format) return;
        image.SetOriginalFormat(false);
        image.SetOriginalFileName(media.original_file_name);
        // Past the allowance the image stays as it was embedded, as one that doesn't decode does.
        decoded = KFbxImageConverter::ReadTiffFile(
            path, image, false, static_cast<std::uint64_t>(context.converted_image_bytes.Left()));
        // The allowance belongs to the context, so images read with the same context draw on it
        // together; only those that decode are charged.
        if (decoded)
            context.converted_image_bytes.Charge(static_cast<std::int64_t>(image.GetPixels().size()));
    };
    bool written = false;
    if (!content ||
        !context.file.ExtractEmbeddedFile(media.file_name, media.relative_name, "", &written, decode))
        return false;
    // A file that this call didn't write is neither converted nor removed, and one that didn't
    // decode stays as extracted. Both count as success.
    if (!written || !decoded) return true;

    const KString converted = ConvertImage(context.manager, media.file_name, image);
    // A converter's word isn't enough: the result must exist before the extracted file may go.
    if (converted == media.file_name || !KFbxFileExists(converted)) return true;

    // When "wood.png" has become "wood.tif", the stored name is redirected to the TIFF. This
    // precedes the removal, so that the name doesn't lead to a deleted file in between. The
    // relative name belongs to the old file and is cleared.
    context.file.RedirectEmbeddedFile(stored_name, converted);
    platform::RemoveFile(media.file_name);
    media.file_name = converted;
    media.relative_name.Clear();
    return true;
}

bool ReadBindingOperator(ReadContext& context, KFbxBindingTableBase& table) {
    KFbx& file = context.file;
    const bool has_properties = context.ReadProperties(table);
    while (const FieldScope field{file, "Entry"}) {
        KFbxBindingTableEntry& entry = table.AddNewEntry();
        // The four strings follow each other in a fixed order: source, its type, destination, its
        // type. The flag of SetEntryType is true for the source side.
        entry.SetSource(file.FieldReadString());
        entry.SetEntryType(file.FieldReadString(), true);
        entry.SetDestination(file.FieldReadString());
        entry.SetEntryType(file.FieldReadString(), false);
    }
    return has_properties;
}

bool ReadBindingTable(ReadContext& context, KFbxBindingTable& table) {
    KFbx& file = context.file;
    const bool has_properties = ReadBindingOperator(context, table);
    if (!context.dialect.objects.binding_tables_read_files) return has_properties;
    KString absolute_urls;
    KString relative_urls;
    while (const FieldScope field{file, "File"}) {
        const BlockScope block{file};
        if (!block) continue;
        MediaFile media{file.FieldReadNamedString("Filename"), file.FieldReadNamedString("RelativeFilename")};
        if (!ExtractMedia(context, media)) continue;
        // One separator serves both lists, so that they stay parallel even when a relative name is
        // empty: "a.tif" without a relative name and "b.png" with one give "a.tif|b.png" and
        // "|b.png".
        const char* const separator = absolute_urls.IsEmpty() ? "" : "|";
        absolute_urls += separator + media.file_name;
        relative_urls += separator + media.relative_name;
    }
    // With nothing extracted, the URLs that came with the properties stay.
    if (!absolute_urls.IsEmpty()) {
        table.DescAbsoluteURL.Set(absolute_urls);
        table.DescRelativeURL.Set(relative_urls);
    }
    return has_properties;
}

void ReadCache(ReadContext& context, KFbxCache& cache) {
    context.ReadProperties(cache);
    KString relative;
    KString absolute;
    cache.GetCacheFileName(relative, absolute);
    if (KFbxFileExists(absolute)) return;
    // Finds a cache that was moved together with the file being read, by trying the relative name
    // from that file's folder. If this fails as well, the cache keeps the names it had.
    const KString beside =
        KFbxGetFullPath(WithTrailingSeparator(context.file.GetFullFilePath("")) + relative);
    if (KFbxFileExists(beside)) cache.SetCacheFileName(relative, beside);
}

}  // namespace zntkit::fbx
