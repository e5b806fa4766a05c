#include "toolkit/geometry/layers/element_kind.h"

#include <algorithm>
#include <span>

namespace zntkit {
namespace {

struct NodeNames {
    const char* element;
    const char* uv_set;
};

// Indexed by kind.
constexpr NodeNames kNodeNames[kLayerElementKindCount] = {
    {"", ""},
    {"LayerElementNormal", ""},
    {"LayerElementMaterial", ""},
    {"LayerElementTexture", "LayerElementUV"},
    {"LayerElementPolygonGroup", ""},
    {"LayerElementUV", ""},
    {"LayerElementColor", ""},
    {"LayerElementSmoothing", ""},
    {"LayerElementUserData", ""},
    {"LayerElementVisibility", ""},
    {"LayerElementEmissive_Textures", "LayerElementEmissiveUV"},
    {"LayerElementEmissiveFactorTextures", "LayerElementEmissiveFactorUV"},
    {"LayerElementAmbientTextures", "LayerElementAmbientUV"},
    {"LayerElementAmbientFactorTextures", "LayerElementAmbientFactorUV"},
    {"LayerElementDiffuseFactorTextures", "LayerElementDiffuseFactorUV"},
    {"LayerElementSpecularTextures", "LayerElementSpecularUV"},
    {"LayerElementNormalMapTextures", "LayerElementNormalMapUV"},
    {"LayerElementSpecularFactorTextures", "LayerElementSpecularFactorUV"},
    {"LayerElementShininessTextures", "LayerElementShininessUV"},
    {"LayerElementBumpTextures", "LayerElementBumpUV"},
    {"LayerElementTransparentTextures", "LayerElementTransparentUV"},
    {"LayerElementTransparencyFactorTextures", "LayerElementTransparencyFactorUV"},
    {"LayerElementReflectionTextures", "LayerElementReflectionUV"},
    {"LayerElementReflectionFactorTextures", "LayerElementReflectionFactorUV"},
};

// Indexed by mode.
constexpr const char* kMappingWords[] = {
    "NoMappingInformation", "ByVertice", "ByPolygonVertex", "ByPolygon", "ByEdge", "AllSame"};
constexpr const char* kReferenceWords[] = {"Direct", "Index", "IndexToDirect"};
constexpr const char* kBlendWords[] = {"Translucent", "Add", "Modulate", "Modulate2", "MaxBlend"};

template <class Mode>
Mode ParseWord(std::span<const char* const> words, std::string_view word) {
    const auto found = std::find(words.begin(), words.end(), word);
    return static_cast<Mode>(found == words.end() ? 0 : found - words.begin());
}

template <class Mode>
const char* WordOf(std::span<const char* const> words, Mode mode) {
    const auto index = static_cast<std::size_t>(mode);
    return words[index < words.size() ? index : 0];
}

}  // namespace

const char* GetLayerElementNodeName(KFbxLayerElementKind kind, bool uv) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kLayerElementKindCount) return "";
    return uv ? kNodeNames[index].uv_set : kNodeNames[index].element;
}

KFbxLayerElementMappingMode ParseMappingMode(std::string_view word) {
    return ParseWord<KFbxLayerElementMappingMode>(kMappingWords, word);
}

KFbxLayerElementReferenceMode ParseReferenceMode(std::string_view word) {
    return ParseWord<KFbxLayerElementReferenceMode>(kReferenceWords, word);
}

KFbxLayerElementBlendMode ParseBlendMode(std::string_view word) {
    return ParseWord<KFbxLayerElementBlendMode>(kBlendWords, word);
}

const char* GetModeWord(KFbxLayerElementMappingMode mode) {
    return WordOf(kMappingWords, mode);
}

const char* GetModeWord(KFbxLayerElementReferenceMode mode) {
    return WordOf(kReferenceWords, mode);
}

const char* GetModeWord(KFbxLayerElementBlendMode mode) {
    return WordOf(kBlendWords, mode);
}

}  // namespace zntkit
