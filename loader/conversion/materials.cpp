/*
 * Fills a mesh record's materials and its diffuse and transparency textures, and stores in each
 * group the indices that lead to them. A group, the node's material slot and the record's material
 * share one number, so the groups must arrive complete and in order, empty ones included. Material
 * values are looked up by property name with a fallback, which lets one set of readers serve every
 * material class.
 */
#include "loader/conversion/materials.h"

#include "loader/conversion/floats.h"
#include "loader/records/frame.h"
#include "loader/texture_paths.h"
#include "toolkit/core/memory.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

using Names = KFbxSurfaceMaterial;

constexpr float kMatteShininess = 2.0f;
constexpr KFbxDouble3 kBlack{0.0, 0.0, 0.0};
constexpr KFbxDouble3 kWhite{1.0, 1.0, 1.0};

// Reads by name, so that a material of any class gives whatever it has.
class MaterialValues {
public:
    explicit MaterialValues(const KFbxSurfaceMaterial& material) : root_{material.RootProperty} {}

    template <typename Value>
    Value Get(const char* name, Value missing) const {
        return root_.FindChild(name).Get<Value>(missing);
    }

    // A missing factor counts as 1, and a missing colour gives black whatever the factor. The
    // colour (0.8, 0.4, 0.2) with a factor of 0.5 gives (0.4, 0.2, 0.1).
    KFbxVector4 GetScaled(const char* color, const char* factor) const {
        return KFbxVector4{Get(color, kBlack)} * Get(factor, 1.0);
    }

    // How much light the transparent colour lets through, by its luminance.
    double GetTintedTransparency() const {
        const auto [red, green, blue] = Get(Names::kTransparentColor, kWhite);
        // The weights add up to 1, so white passes the factor on unchanged: 0.5 stays 0.5, while
        // pure red makes it 0.15. Without a factor the material is opaque.
        return Get(Names::kTransparencyFactor, 0.0) * (0.3 * red + 0.59 * green + 0.11 * blue);
    }

private:
    KFbxPropertyHandle root_;
};

// A Phong's emissive factor only switches the colour on, or stands in for a black one.
KFbxDouble3 GetPhongEmissive(const MaterialValues& values) {
    const auto factor = static_cast<float>(values.Get(Names::kEmissiveFactor, 0.0));
    const KFbxDouble3 color = values.Get(Names::kEmissiveColor, kBlack);
    // A factor of 0.5 leaves red at full strength but turns black into a grey of 0.5; a factor of
    // 0 gives black for any colour.
    return factor == 0.0f || color == kBlack ? KFbxDouble3{factor, factor, factor} : color;
}

S3DMaterial ConvertMaterial(const KFbxSurfaceMaterial& material) {
    const MaterialValues values{material};
    S3DMaterial record;
    StoreFloats(record.ambient, values.GetScaled(Names::kAmbientColor, Names::kAmbientFactor));
    StoreFloats(record.diffuse, values.GetScaled(Names::kDiffuseColor, Names::kDiffuseFactor));
    StoreFloats(record.emissive, values.GetScaled(Names::kEmissiveColor, Names::kEmissiveFactor));

    if (material.IsA(KFbxSurfaceLambert::ClassId)) {
        StoreFloats(record.specular, kWhite);
        // The transparent colour plays no part here: a factor of 0.25 gives an opacity of 0.75
        // whatever the tint.
        record.opacity = static_cast<float>(1.0 - values.Get(Names::kTransparencyFactor, 0.0));
        record.shininess = kMatteShininess;
        return record;
    }
    StoreFloats(record.specular, values.GetScaled(Names::kSpecularColor, Names::kSpecularFactor));
    // This replaces the scaled emissive colour stored above, so it has to come after it.
    if (material.IsA(KFbxSurfacePhong::ClassId)) StoreFloats(record.emissive, GetPhongEmissive(values));
    record.opacity = static_cast<float>(1.0 - values.GetTintedTransparency());
    record.shininess = static_cast<float>(values.Get(Names::kShininessExponent, 0.0));
    return record;
}

// One colour fills all four fields, the emissive one included, and its alpha becomes the opacity.
S3DMaterial MakePlainMaterial(const KFbxColor& color) {
    S3DMaterial record;
    for (auto* field : {&record.ambient, &record.diffuse, &record.specular, &record.emissive}) {
        StoreFloats(*field, color);
    }
    record.opacity = static_cast<float>(color.Alpha());
    record.shininess = kMatteShininess;
    return record;
}

// The textures of one kind, in the order of the materials that have one.
class TextureList {
public:
    TextureList(S3DTextureKind kind, const char* property_name)
        : kind_{kind}, property_name_{property_name} {}

    // Returns the position in this list, not the material's number: if only materials 0 and 2 have
    // a texture, they get 0 and 1. Textures are not compared, so two materials that share one get
    // a record each.
    std::int32_t AddTextureOf(const KFbxSurfaceMaterial& material) {
        // Only the first texture connected to the property is used.
        const KFbxTexture* texture =
            SourcesOf<KFbxTexture>(material.RootProperty.FindChild(property_name_))[0];
        if (!texture) return kS3DNoIndex;

        S3DTexture& record = records_.emplace_back();
        record.kind = kind_;
        SetText(record.name, texture->GetName());
        // The folder will be replaced anyway, and a long one would push the file name out of the field.
        SetTextureFileName(record.path, texture->GetFileName());
        return static_cast<std::int32_t>(records_.size() - 1);
    }

    void StoreIn(S3DTexture*& array, std::uint32_t& count) {
        // With no textures the array pointer is left untouched and only the count is set to zero.
        if (!records_.empty()) array = NewArray(std::span{records_});
        count = static_cast<std::uint32_t>(records_.size());
    }

private:
    S3DTextureKind kind_;
    const char* property_name_;
    HookVector<S3DTexture> records_;
};

}  // namespace

void ConvertMaterials(const KFbxNode& node, const KFbxMesh& mesh, std::span<S3DTriangleGroup> groups,
                      S3DMesh& record) {
    record.materials = NewArray<S3DMaterial>(groups.size());
    record.materialCount = static_cast<std::uint32_t>(groups.size());

    TextureList diffuse{S3DTextureKind::kDiffuse, Names::kDiffuseColor};
    TextureList transparency{S3DTextureKind::kTransparency, Names::kTransparentColor};
    for (int index = 0; index < static_cast<int>(groups.size()); ++index) {
        // The last group's index is one past the node's materials, so it finds none and takes the
        // mesh's colour, as does a slot without a material.
        const KFbxSurfaceMaterial* material = node.GetMaterial(index);
        groups[index].material = index;
        record.materials[index] = material ? ConvertMaterial(*material) : MakePlainMaterial(mesh.GetColor());
        if (!material) continue;
        groups[index].diffuseTexture = diffuse.AddTextureOf(*material);
        groups[index].transparencyTexture = transparency.AddTextureOf(*material);
    }
    // Stored only after the loop, when the lists have their final size; the groups hold indices
    // rather than pointers, so growth in between does no harm.
    diffuse.StoreIn(record.diffuseTextures, record.diffuseTextureCount);
    transparency.StoreIn(record.transparencyTextures, record.transparencyTextureCount);
}

}  // namespace zntkit::loader
