#pragma once

#include <array>
#include <string_view>

namespace zntkit {

// What a layer element holds. A kind that ends in "Textures" is a texture channel, which has a texture
// element and a UV set; the UV set of the diffuse channel is the layer's default one, kUV.
enum class KFbxLayerElementKind {
    kUndefined = 0,
    kNormal = 1,
    kMaterial = 2,
    kDiffuseTextures = 3,
    kPolygonGroup = 4,
    kUV = 5,
    kVertexColor = 6,
    kSmoothing = 7,
    kUserData = 8,
    kVisibility = 9,
    kEmissiveTextures = 10,
    kEmissiveFactorTextures = 11,
    kAmbientTextures = 12,
    kAmbientFactorTextures = 13,
    kDiffuseFactorTextures = 14,
    kSpecularTextures = 15,
    kNormalMapTextures = 16,
    kSpecularFactorTextures = 17,
    kShininessTextures = 18,
    kBumpTextures = 19,
    kTransparentTextures = 20,
    kTransparencyFactorTextures = 21,
    kReflectionTextures = 22,
    kReflectionFactorTextures = 23,
};

// One more than the highest kind.
inline constexpr int kLayerElementKindCount = 24;

constexpr bool IsTextureChannel(KFbxLayerElementKind kind) {
    return kind == KFbxLayerElementKind::kDiffuseTextures ||
           (kind >= KFbxLayerElementKind::kEmissiveTextures &&
            kind <= KFbxLayerElementKind::kReflectionFactorTextures);
}

// The texture channels in a layer's slot order, which is not the order of their codes.
inline constexpr std::array kTextureChannels = {
    KFbxLayerElementKind::kEmissiveTextures,
    KFbxLayerElementKind::kEmissiveFactorTextures,
    KFbxLayerElementKind::kAmbientTextures,
    KFbxLayerElementKind::kAmbientFactorTextures,
    KFbxLayerElementKind::kDiffuseTextures,
    KFbxLayerElementKind::kDiffuseFactorTextures,
    KFbxLayerElementKind::kSpecularTextures,
    KFbxLayerElementKind::kSpecularFactorTextures,
    KFbxLayerElementKind::kShininessTextures,
    KFbxLayerElementKind::kNormalMapTextures,
    KFbxLayerElementKind::kBumpTextures,
    KFbxLayerElementKind::kTransparentTextures,
    KFbxLayerElementKind::kTransparencyFactorTextures,
    KFbxLayerElementKind::kReflectionTextures,
    KFbxLayerElementKind::kReflectionFactorTextures,
};

// Which part of a geometry each item belongs to.
enum class KFbxLayerElementMappingMode {
    kNone = 0,
    kByControlPoint = 1,
    kByPolygonVertex = 2,
    kByPolygon = 3,
    kByEdge = 4,
    kAllSame = 5,
};

enum class KFbxLayerElementReferenceMode {
    kDirect = 0,         // The direct array holds one item per mapped position.
    kIndex = 1,          // The index array refers to the materials or textures of the geometry's node.
    kIndexToDirect = 2,  // The index array refers to the direct array; -1 is no item.
};

enum class KFbxLayerElementBlendMode {
    kTranslucent = 0,
    kAdd = 1,
    kModulate = 2,
    kModulate2 = 3,
    kMaxBlend = 4
};

// The name under which FBX files store an element or, with `uv`, a channel's UV set; empty when there is
// none.
const char* GetLayerElementNodeName(KFbxLayerElementKind kind, bool uv = false);

// The words of FBX files. They match in full and by case; any other word gives the mode's first value.
KFbxLayerElementMappingMode ParseMappingMode(std::string_view word);
KFbxLayerElementReferenceMode ParseReferenceMode(std::string_view word);
KFbxLayerElementBlendMode ParseBlendMode(std::string_view word);
const char* GetModeWord(KFbxLayerElementMappingMode mode);
const char* GetModeWord(KFbxLayerElementReferenceMode mode);
const char* GetModeWord(KFbxLayerElementBlendMode mode);

}  // namespace zntkit
