#pragma once

#include <array>

#include "toolkit/core/math/vector.h"
#include "toolkit/geometry/shading/shading_object.h"

namespace zntkit {

// One image applied to a surface: its file, its placement and how it is blended.
class KFbxTexture : public KFbxShadingNode {
    ZNT_OBJECT(KFbxTexture)

    enum class AlphaSource { kNone, kRgbIntensity, kAlphaBlack };
    enum class MappingType { kNone, kPlanar, kSpherical, kCylindrical, kBox, kFace, kUV, kEnvironment };
    enum class PlanarNormal { kX, kY, kZ };
    enum class TextureUse {
        kStandard,
        kShadowMap,
        kLightMap,
        kSphericalReflectionMap,
        kSphereReflectionMap,
        kBumpNormalMap,
    };
    enum class MaterialUse { kModelMaterial, kDefaultMaterial };
    enum class WrapMode { kRepeat, kClamp };
    enum class BlendMode { kTranslucent, kAdditive, kModulate, kModulate2 };

    // These two count differently from TextureUse and MappingType; their setters translate.
    TypedProperty<int> TextureTypeUse;
    TypedProperty<int> CurrentMappingType;
    TypedProperty<double> Alpha;
    TypedProperty<WrapMode> WrapModeU;
    TypedProperty<WrapMode> WrapModeV;
    TypedProperty<bool> UVSwap;
    TypedProperty<KFbxDouble3> Translation;
    TypedProperty<KFbxDouble3> Rotation;
    TypedProperty<KFbxDouble3> Scaling;
    TypedProperty<KFbxDouble3> TextureRotationPivot;
    TypedProperty<KFbxDouble3> TextureScalingPivot;
    TypedProperty<bool> UseMaterial;
    TypedProperty<bool> UseMipMap;
    TypedProperty<BlendMode> CurrentTextureBlendMode;
    TypedProperty<KString> UVSet;

    // An instance shares the property values only; it has no file name.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Everything but the cropping.
    KFbxTexture& Copy(const KFbxTexture& other);
    // Whether a reader may merge the two: the names agree but for trailing digits and white space, and so do
    // the file, the placement and the use. Wrapping, blending, pivots, the UV set and the relative name may
    // differ.
    bool IsEquivalent(const KFbxTexture& other) const;
    // Duplicates in a file are told apart by a running number.
    std::string_view GetNameWithoutRunningNumber() const;

    // The setters pass the name on to the texture's first video. They refuse an empty one.
    const char* GetFileName() const { return file_name_.CStr(); }
    bool SetFileName(TextView name);
    const char* GetRelativeFileName() const { return relative_file_name_.CStr(); }
    bool SetRelativeFileName(TextView name);
    const KString& GetMediaName() const { return media_name_; }
    void SetMediaName(TextView name) { media_name_ = name; }
    static const char* GetTextureType() { return "TextureVideoClip"; }

    KFbxVector2 GetUVTranslation() const { return uv_translation_; }
    void SetUVTranslation(const KFbxVector2& translation) { uv_translation_ = translation; }
    KFbxVector2 GetUVScaling() const { return uv_scaling_; }
    void SetUVScaling(const KFbxVector2& scaling) { uv_scaling_ = scaling; }

    // Takes the values in the order of a file's field, and keeps them with the middle two exchanged.
    void SetCropping(int first, int second, int third, int fourth) {
        cropping_ = {first, third, second, fourth};
    }
    const std::array<int, 4>& GetCropping() const { return cropping_; }

    AlphaSource GetAlphaSource() const { return alpha_source_; }
    void SetAlphaSource(AlphaSource source) { alpha_source_ = source; }
    MappingType GetMappingType() const { return mapping_type_; }
    void SetMappingType(MappingType type);
    PlanarNormal GetPlanarMappingNormal() const { return planar_normal_; }
    void SetPlanarMappingNormal(PlanarNormal normal);
    TextureUse GetTextureUse() const;
    void SetTextureUse(TextureUse use);
    MaterialUse GetMaterialUse() const;
    void SetMaterialUse(MaterialUse use) { UseMaterial.Set(use == MaterialUse::kModelMaterial); }

    bool GetSwapUV() const { return UVSwap.Get(); }
    void SetSwapUV(bool swap) { UVSwap.Set(swap); }
    WrapMode GetWrapModeU() const { return WrapModeU.Get(); }
    WrapMode GetWrapModeV() const { return WrapModeV.Get(); }
    void SetWrapMode(WrapMode u, WrapMode v);
    BlendMode GetBlendMode() const { return CurrentTextureBlendMode.Get(); }
    void SetBlendMode(BlendMode mode) { CurrentTextureBlendMode.Set(mode); }
    double GetDefaultAlpha() const { return Alpha.Get(); }
    void SetDefaultAlpha(double alpha) { Alpha.Set(alpha); }

    // x, y and z stand for u, v and w.
    KFbxVector4 GetTranslation() const { return KFbxVector4(Translation.Get()); }
    void SetTranslation(double u, double v) { Translation.Set({u, v, 0.0}); }
    KFbxVector4 GetRotation() const { return KFbxVector4(Rotation.Get()); }
    void SetRotation(double u, double v, double w) { Rotation.Set({u, v, w}); }
    void SetRotation(const KFbxVector4& rotation) { Rotation.Set(rotation.ToDouble3()); }
    KFbxVector4 GetScale() const { return KFbxVector4(Scaling.Get()); }
    void SetScale(double u, double v) { Scaling.Set({u, v, 1.0}); }
    void SetScale(const KFbxVector4& scale) { Scaling.Set(scale.ToDouble3()); }

protected:
    bool ConstructProperties(bool force) override;

private:
    friend class SharedFileName;

    std::array<int, 4> cropping_{};
    AlphaSource alpha_source_ = AlphaSource::kNone;
    MappingType mapping_type_ = MappingType::kUV;
    PlanarNormal planar_normal_ = PlanarNormal::kX;
    KString file_name_;
    KString relative_file_name_;
    KString media_name_;
    KFbxVector2 uv_scaling_{1.0, 1.0};
    KFbxVector2 uv_translation_;
};

}  // namespace zntkit
