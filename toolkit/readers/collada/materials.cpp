#include "toolkit/readers/collada/materials.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/shading/host_textures.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"

namespace zntkit::collada {
namespace {

using Kind = KFbxLayerElementKind;
using Names = KFbxSurfaceMaterial;

constexpr KFbxDouble3 kWhite{1.0, 1.0, 1.0};
// What Lambert and Phong materials start with.
constexpr KFbxDouble3 kDefaultDiffuse{0.8, 0.8, 0.8};

// Images and textures

HookString ReadImagePath(Context& context, std::string_view text) {
    HookString path(text);
    if (const std::size_t scheme = path.find("file://"); scheme != path.npos) {
        path.erase(
            scheme,
            std::string_view(text.substr(scheme).starts_with("file:///") ? "file:///" : "file://").size());
    } else if (path.starts_with("./")) {
        path.erase(0, 2);
    } else {
        context.report.AddWarning("Image file path ", text,
                                  " does not begin with \"./\", \"file://\" or \"file:///\". "
                                  "Some textures might not be loaded.");
    }
    // Old URLs write a drive as "D|".
    if (const std::size_t bar = path.find('|'); bar != path.npos) path[bar] = ':';
    return path;
}

KString GetRelativeImagePath(TextView path) {
    const KString current = KFbxGetCurrentDirectory();
    const KString relative = KFbxGetRelativePath(path, current);
    return relative == current ? KString(path) : KFbxJoinAndCleanPath(relative, KFbxExtractFileName(path));
}

void ReadTextureParameters(Context& context, XmlNode technique, KFbxTexture& texture) {
    using WrapMode = KFbxTexture::WrapMode;
    using BlendMode = KFbxTexture::BlendMode;

    for (const XmlNode parameter : technique.Children()) {
        const std::string_view name = parameter.Name();
        const auto says = [text = parameter.Text()](std::string_view word) {
            return ascii::EqualsNoCase(text, word);
        };
        if (name == "wrapU" || name == "wrapV") {
            (name == "wrapU" ? texture.WrapModeU : texture.WrapModeV)
                .Set(says("FALSE") ? WrapMode::kClamp : WrapMode::kRepeat);
        } else if (name == "blend_mode") {
            if (!says("NONE") && !says("ADD")) {
                context.report.AddWarningOnce(name, "texture blend mode not recognized: ", parameter.Text());
            }
            texture.SetBlendMode(says("NONE") ? BlendMode::kTranslucent : BlendMode::kAdditive);
        } else {
            context.report.AddWarningOnce(name, "this texture parameter not supported: ", name);
        }
    }
    texture.SetMaterialUse(KFbxTexture::MaterialUse::kModelMaterial);
}

// A texture without an image leaves the effect untextured, and the read goes on.
void ImportTexture(Context& context, XmlNode element, Kind channel, Effect& effect) {
    const std::string_view image_id = element.AttributeOr("texture");
    const XmlNode extra = element.Child("extra");
    Owned<KFbxTexture> texture(&context.Create<KFbxTexture>(image_id));
    if (const XmlNode technique = DaeFindTechniqueByProfile(extra, kVendorProfile)) {
        ReadTextureParameters(context, technique, *texture);
    }

    const Image* image = Find(context.images, image_id);
    if (!image) {
        if (extra) context.report.AddError("Image not found: ", image_id);
        return;
    }
    texture->SetFileName(image->file_name);
    texture->SetRelativeFileName(image->relative_file_name);
    effect.textures.push_back({texture.release(), channel});
}

// Effects

enum class ShadingModel { kPhong, kLambert, kOther };
enum class Support { kRead, kIgnored, kWarned };

struct Parameter {
    std::string_view name;
    const char* property;
    // Colours have a texture channel; a parameter without one is a number.
    Kind channel;
    // Phong materials read them all.
    Support in_lambert;
    Support in_other;

    Support GetSupport(ShadingModel model) const {
        if (!property) return Support::kWarned;
        if (model == ShadingModel::kPhong) return Support::kRead;
        return model == ShadingModel::kLambert ? in_lambert : in_other;
    }
};

// The factors that go with the colours stay at their default of 1.
constexpr Parameter kParameters[] = {
    {"emission", Names::kEmissiveColor, Kind::kEmissiveTextures, Support::kRead, Support::kRead},
    {"ambient", Names::kAmbientColor, Kind::kAmbientTextures, Support::kRead, Support::kRead},
    {"diffuse", Names::kDiffuseColor, Kind::kDiffuseTextures, Support::kRead, Support::kRead},
    {"specular", Names::kSpecularColor, Kind::kSpecularTextures, Support::kIgnored, Support::kRead},
    {"shininess", Names::kShininessExponent, Kind::kUndefined, Support::kIgnored, Support::kRead},
    {"reflective", Names::kReflectionColor, Kind::kReflectionTextures, Support::kWarned, Support::kWarned},
    {"reflectivity", Names::kReflectionFactor, Kind::kUndefined, Support::kWarned, Support::kWarned},
    {"transparency", Names::kTransparencyFactor, Kind::kUndefined, Support::kRead, Support::kRead},
    {"transparent", Names::kTransparentColor, Kind::kTransparentTextures, Support::kRead, Support::kWarned},
    {"index_of_refraction", nullptr, Kind::kUndefined, Support::kWarned, Support::kWarned},
};

// A plain material has no properties until they are set.
void SetColor(KFbxSurfaceMaterial& material, const char* name, const KFbxDouble3& color) {
    KFbxPropertyHandle::CreateOnObject(&material, name, DataType::kColor).Set(color);
}

void SetNumber(KFbxSurfaceMaterial& material, const char* name, double number) {
    KFbxPropertyHandle::CreateOnObject(&material, name, DataType::kNumber).Set(number);
}

void ReadParameter(Context& context, XmlNode element, const Parameter& parameter, Effect& effect) {
    KFbxSurfaceMaterial& material = *effect.prototype;
    if (parameter.channel == Kind::kUndefined) {
        if (const XmlNode number = element.Child("float"))
            SetNumber(material, parameter.property, DaeGetNumber(number));
        return;
    }
    if (const XmlNode color = element.Child("color")) {
        SetColor(material, parameter.property, DaeParseVector3(color.Text()));
    } else if (parameter.channel == Kind::kDiffuseTextures && element.Child("texture")) {
        SetColor(material, parameter.property, kDefaultDiffuse);
    }
    for (const XmlNode texture : element.Children("texture"))
        ImportTexture(context, texture, parameter.channel, effect);
}

// How the transparent colour is read, after the "opaque" attribute of "transparent": its alpha or its colour,
// with 1 or with 0 meaning opaque.
struct OpaqueMode {
    bool reads_alpha = true;
    bool one_is_opaque = true;
};

OpaqueMode GetOpaqueMode(XmlNode transparent) {
    const std::string_view mode = transparent.AttributeOr("opaque");
    if (mode == "A_ZERO") return {.reads_alpha = true, .one_is_opaque = false};
    if (mode == "RGB_ONE") return {.reads_alpha = false, .one_is_opaque = true};
    if (mode == "RGB_ZERO") return {.reads_alpha = false, .one_is_opaque = false};
    // "A_ONE", and what stands for it when the attribute is missing or unknown.
    return {};
}

// Records hold one opacity, so a colour counts by its luminance, the weights with which materials weigh
// their transparent colour everywhere else.
double GetLuminance(const KFbxDouble3& color) {
    const auto [red, green, blue] = color;
    return 0.3 * red + 0.59 * green + 0.11 * blue;
}

double GetAlpha(XmlNode color) {
    std::string_view text = color.Text();
    DaeParsePoint(text);
    return text.empty() ? 1.0 : DaeParseDouble(text);
}

// The document's rule: the value that the mode reads times "transparency" (1 when missing) is the opacity,
// or what is left of it when 0 means opaque. A transparent texture, or a parameter, has no colour to read
// here: it counts as opaque in the mode's own terms, and a texture, which hosts get as the transparency
// texture, carries the rest.
double GetOpacity(XmlNode transparent, XmlNode transparency) {
    const OpaqueMode mode = GetOpaqueMode(transparent);
    const XmlNode color = transparent.Child("color");
    double value = mode.one_is_opaque ? 1.0 : 0.0;
    if (color) value = mode.reads_alpha ? GetAlpha(color) : GetLuminance(DaeParseVector3(color.Text()));
    const double share = value * (transparency ? DaeGetNumber(transparency) : 1.0);
    return std::clamp(mode.one_is_opaque ? share : 1.0 - share, 0.0, 1.0);
}

// Hosts take "TransparencyFactor" as the share of light that passes, weighed by "TransparentColor" for all
// but Lambert materials, which don't weigh it. So the opacity is stated as an untinted factor, which every
// material reads alike. Without "transparent" a surface is opaque, whatever "transparency" says.
void ResolveTransparency(XmlNode shading, KFbxSurfaceMaterial& material) {
    const XmlNode transparent = shading.Child("transparent");
    const XmlNode transparency = shading.Child("transparency").Child("float");
    if (!transparent) {
        if (transparency) SetNumber(material, Names::kTransparencyFactor, 0.0);
        return;
    }
    SetColor(material, Names::kTransparentColor, kWhite);
    SetNumber(material, Names::kTransparencyFactor, 1.0 - GetOpacity(transparent, transparency));
}

ShadingModel CreatePrototype(Context& context, std::string_view id, std::string_view model_name,
                             Effect& effect) {
    if (model_name == "phong") {
        effect.prototype.reset(&context.Create<KFbxSurfacePhong>(id));
        SetNumber(*effect.prototype, Names::kReflectionFactor, 0.0);
        return ShadingModel::kPhong;
    }
    if (model_name == "lambert") {
        effect.prototype.reset(&context.Create<KFbxSurfaceLambert>(id));
        return ShadingModel::kLambert;
    }
    effect.prototype.reset(&context.Create<KFbxSurfaceMaterial>(id));
    effect.prototype->GetShadingModel().Set(KString(model_name));
    return ShadingModel::kOther;
}

}  // namespace

bool ImportImage(Context& context, XmlNode image) {
    const std::string_view id = image.AttributeOr("id");
    const XmlNode file = image.Child("init_from");
    if (!file) return context.report.AddError("Image ", id, " has no input file.");
    const HookString path = ReadImagePath(context, ascii::Trim(file.Content()));
    context.images.try_emplace(id, Image{path, GetRelativeImagePath(path)});
    return true;
}

bool ImportEffect(Context& context, XmlNode element) {
    const std::string_view id = element.AttributeOr("id");
    const XmlNode profile = element.Child("profile_COMMON");
    if (!profile) return context.report.AddError("no common profile found for library ", id);
    const XmlNode shading = DaeFindTechnique(profile).Child();
    if (!shading) return false;

    Effect effect;
    const ShadingModel model = CreatePrototype(context, id, shading.Name(), effect);
    for (const XmlNode child : shading.Children()) {
        const std::string_view name = child.Name();
        const Parameter* parameter = std::ranges::find(kParameters, name, &Parameter::name);
        if (parameter == std::end(kParameters)) continue;
        const Support support = parameter->GetSupport(model);
        if (support == Support::kRead) ReadParameter(context, child, *parameter, effect);
        if (support == Support::kWarned)
            context.report.AddWarningOnce(name, "Material parameter not supported: ", name);
    }
    ResolveTransparency(shading, *effect.prototype);
    context.effects.try_emplace(id, std::move(effect));
    return true;
}

bool ImportMaterial(Context& context, XmlNode element) {
    const std::string_view id = element.AttributeOr("id");
    const XmlNode instance = element.Child("instance_effect");
    if (!instance) return context.report.AddError("no instance effect found for library ", id);
    const std::string_view url = instance.AttributeOr("url");
    const Effect* effect = Find(context.effects, DaeGetReferencedId(url));
    if (!effect) return context.report.AddError("Effect not found: ", url);

    KFbxSurfaceMaterial* material = effect->prototype->TypedClone(nullptr, CloneType::kCopy);
    material->SetName(id);
    for (const Kind channel : {Kind::kDiffuseTextures, Kind::kTransparentTextures}) {
        const auto binding = std::ranges::find(effect->textures, channel, &ColladaTextureBinding::channel);
        if (binding != effect->textures.end()) ConnectTextureForHosts(*material, binding->texture, channel);
    }
    context.materials.try_emplace(id, Material{material, effect});
    return true;
}

}  // namespace zntkit::collada
