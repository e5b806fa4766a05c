#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

class KFbxBindingOperator;

namespace shading_language {
inline constexpr char kHlsl[] = "HLSL";
inline constexpr char kGlsl[] = "GLSL";
inline constexpr char kCgfx[] = "CGFX";
inline constexpr char kMentalRay[] = "MentalRaySL";
}  // namespace shading_language

namespace render_api {
inline constexpr char kDirectX[] = "DirectX";
inline constexpr char kOpenGl[] = "OpenGL";
inline constexpr char kMentalRay[] = "MentalRay";
inline constexpr char kPreviewColor[] = "PreviewColorAPI";
}  // namespace render_api

// How a material is realised in one shading language for one rendering interface. Its binding tables and
// operators are its sources.
class KFbxImplementation : public KFbxObject {
    ZNT_OBJECT(KFbxImplementation)

    TypedProperty<KString> ShaderLanguage, ShaderLanguageVersion;
    TypedProperty<KString> RenderAPI, RenderAPIVersion;
    TypedProperty<KString> RootBindingName;

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxImplementation& Copy(const KFbxImplementation& other);

    // The compound whose children are the constants.
    KFbxPropertyHandle GetConstants() const;
    // The first with that "TargetName".
    KFbxBindingOperator* GetOperator(TextView target_name) const;

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
