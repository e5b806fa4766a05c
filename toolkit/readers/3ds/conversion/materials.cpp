/*
 * Makes a Phong material for each material record, with up to two textures, and enters it under
 * the record's name. Colors are set first, then TextureMaker adds the textures if the options ask
 * for them, and these are connected to the material. A texture that can't be created only costs a
 * message, whereas a material that can't be created ends the conversion.
 */
#include "toolkit/readers/3ds/conversion/materials.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/math/rotation.h"
#include "toolkit/geometry/shading/host_textures.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/io/import/reader.h"

namespace zntkit::studio {
namespace {

// The shininess strength that gives a specular factor of 1.
constexpr double kFullShininessStrength = 0.75;
constexpr double kMaxShininessPowerOfTwo = 10.0;

void SetColors(const FtkMaterial& record, KFbxSurfacePhong& material) {
    material.GetAmbientColor().Set(ToDouble3(record.ambient));
    material.GetAmbientFactor().Set(1.0);
    material.GetDiffuseColor().Set(ToDouble3(record.diffuse));
    material.GetDiffuseFactor().Set(1.0);
    material.GetSpecularColor().Set(ToDouble3(record.specular));
    // A strength of 0.75 gives 1 and a strength of 1 about 1.33, as nothing is clamped here.
    material.GetSpecularFactor().Set(record.shininess_strength / kFullShininessStrength);
    // The exponent doubles ten times over the lower half of the range: a shininess of 0.25 gives
    // 2^5 = 32, and from 0.5 on it stays at 1024.
    material.GetShininessExponent().Set(
        std::exp2(std::min(2 * record.shininess, 1.0f) * kMaxShininessPowerOfTwo));
    if (record.self_illumination != 0) {
        material.GetEmissiveColor().Set(ToDouble3(record.diffuse));
        material.GetEmissiveFactor().Set(record.self_illumination);
    }
    material.GetTransparencyFactor().Set(record.transparency);
    // White leaves the amount of transparency to the factor alone.
    material.GetTransparentColor().Set({1.0, 1.0, 1.0});
}

// A map is scaled and turned about the middle of the image, a texture about its corner.
void PlaceTexture(const FtkTextureMap& map, KFbxTexture& texture) {
    // Finds the corner as seen from the middle of the image; the 0.5 added below moves the origin
    // back. A scale of 2 without offset or turn gives a corner of -1 and a translation of -0.5,
    // which keeps the middle in place: 2 * 0.5 - 0.5 = 0.5.
    KFbxVector4 corner((map.u_offset + 0.5) * -map.u_scale, (0.5 - map.v_offset) * -map.v_scale, 0.0);
    if (map.rotation != 0) {
        KFbxAffineMatrix turn;
        KFbxGeneralMatrixSetEulerXYZ(turn, 0.0, 0.0, -map.rotation);
        corner = turn.MultT(corner);
        texture.SetRotation(0.0, 0.0, -map.rotation);
    }
    texture.SetTranslation(corner.x + 0.5, corner.y + 0.5);
    texture.SetScale(map.u_scale, map.v_scale);

    using WrapMode = KFbxTexture::WrapMode;
    const WrapMode wrap = map.tiling == FtkTextureMap::Tiling::kTile ? WrapMode::kRepeat : WrapMode::kClamp;
    texture.SetWrapMode(wrap, wrap);
}

class TextureMaker {
public:
    explicit TextureMaker(KFbxReader& reader) : reader_(reader) {
        const KFbxManager& manager = reader.GetManager();
        // The names of textures that the manager already has count as taken too.
        for (int i = 0; i < manager.GetTextureCount(); ++i)
            names_.emplace(manager.GetTexture(i)->GetName());
    }

    void AddTextures(const FtkMaterial& record, std::size_t position, TexturedMaterial& made) {
        // Without a first map the second isn't looked at.
        if (record.texture_map.name.empty()) return;
        // At position 3 the suffixes are "-3" and "-3.2", so both maps of a material can use the
        // same file without sharing a texture name.
        const std::string suffix = '-' + std::to_string(position);
        made.first_texture = Make(record.texture_map, suffix);
        if (made.first_texture) {
            using Use = KFbxTexture::MaterialUse;
            const bool covers = record.texture_map.percent >= 1;
            made.first_texture->SetMaterialUse(covers ? Use::kDefaultMaterial : Use::kModelMaterial);
        }
        if (!record.texture2_map.name.empty()) made.second_texture = Make(record.texture2_map, suffix + ".2");
    }

private:
    // Named after its file, with the suffix when that name is taken.
    KFbxTexture* Make(const FtkTextureMap& map, const std::string& suffix) {
        const std::string name = names_.contains(map.name) ? map.name + suffix : map.name;
        KFbxTexture* texture = KFbxTexture::Create(&reader_.GetManager(), name.c_str());
        if (!texture) {
            reader_.AppendMessage("Unable to load texture file: " + map.name + " .\n");
            return nullptr;
        }
        names_.insert(name);
        texture->SetFileName(map.name);
        texture->SetDefaultAlpha(map.percent);
        texture->SetBlendMode(KFbxTexture::BlendMode::kTranslucent);
        PlaceTexture(map, *texture);
        return texture;
    }

    KFbxReader& reader_;
    HookSet<std::string> names_;
};

}  // namespace

bool ConvertMaterials(KFbxReader& reader, const Model& model, Materials& materials) {
    // One maker serves all materials, so that it knows the names given to earlier ones.
    TextureMaker textures(reader);
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const FtkMaterial& record = model.materials[i];
        KFbxSurfacePhong* material = KFbxSurfacePhong::Create(&reader.GetManager(), record.name.c_str());
        if (!material) return false;
        SetColors(record, *material);

        TexturedMaterial made{material};
        if (model.options.texture) textures.AddTextures(record, i, made);
        for (const KFbxTexture* texture : {made.first_texture, made.second_texture}) {
            ConnectTextureForHosts(*material, texture);
        }
        // The first record of a name keeps the entry; a later one with the same name still has its
        // material created, but not entered.
        materials.try_emplace(record.name, made);
    }
    return true;
}

}  // namespace zntkit::studio
