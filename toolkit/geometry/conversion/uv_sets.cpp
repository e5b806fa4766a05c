#include "toolkit/geometry/conversion/uv_sets.h"

#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/layers/layer_container.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;

struct UVSlot {
    KFbxLayer* layer;
    Kind channel;
};

std::string_view ViewBytes(const KFbxLayerElementArray& array) {
    const std::span<const std::byte> bytes = array.GetBytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Equal for two sets that repeat one another.
auto GetContents(const KFbxLayerElementUV& uvs) {
    return std::tuple(uvs.GetName().View(), uvs.GetMappingMode(), uvs.GetReferenceMode(),
                      ViewBytes(uvs.GetIndexArray()), ViewBytes(uvs.GetDirectArray()));
}

// Arrays without storage are equal to nothing, so not all sets of the same contents are.
bool IsEqualUVElement(const KFbxLayerElementUV& a, const KFbxLayerElementUV& b) {
    return a.GetIndexArray().IsEqual(b.GetIndexArray()) && a.GetDirectArray().IsEqual(b.GetDirectArray());
}

// Of equal sets the first stays.
void DropRepeatedSets(std::span<const UVSlot> slots) {
    std::map<decltype(GetContents(*slots[0].layer->GetUVs())), const KFbxLayerElementUV*> firsts;
    for (const auto& [layer, channel] : slots) {
        KFbxLayerElementUV* uvs = layer->GetUVs(channel);
        if (!uvs) continue;
        const auto [first, is_new] = firsts.try_emplace(GetContents(*uvs), uvs);
        if (is_new || !IsEqualUVElement(*first->second, *uvs)) continue;
        layer->SetUVs(nullptr, channel);
        if (uvs != first->second) uvs->Destroy();
    }
}

void DropRepeatedSets(KFbxLayerContainer& geometry) {
    std::vector<UVSlot> slots;
    for (const MaterialChannel& row : KFbxMaterialChannelNames) {
        slots.clear();
        for (int layer = 0; layer < geometry.GetLayerCount(); ++layer)
            slots.push_back({geometry.GetLayer(layer), row.channel});
        DropRepeatedSets(slots);
    }
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        slots.clear();
        for (const MaterialChannel& row : KFbxMaterialChannelNames)
            slots.push_back({geometry.GetLayer(layer), row.channel});
        DropRepeatedSets(slots);
    }
}

void TellTexturesTheirSet(const KFbxLayer& layer, Kind channel) {
    const KFbxLayerElementTexture* textures = layer.GetTextures(channel);
    const KFbxLayerElementUV* uvs = layer.GetUVs(channel) ? layer.GetUVs(channel) : layer.GetUVs();
    if (!textures || !uvs) return;
    for (const KFbxTexture* texture : textures->GetDirectArray().GetItems()) {
        if (texture) texture->UVSet.Set(uvs->GetName());
    }
}

}  // namespace

void NameUVSets(KFbxLayerContainer& geometry) {
    int named = 0;
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        for (const Kind channel : kTextureChannels) {
            KFbxLayerElementUV* uvs = geometry.GetLayer(layer)->GetUVs(channel);
            if (uvs && uvs->GetName().IsEmpty()) uvs->SetName(KString("UVSet") + FormatInteger(named++));
        }
        for (const MaterialChannel& row : KFbxMaterialChannelNames)
            TellTexturesTheirSet(*geometry.GetLayer(layer), row.channel);
    }
}

void MoveUVSetsToDefaultSlots(KFbxLayerContainer& geometry) {
    DropRepeatedSets(geometry);
    const int layer_count = geometry.GetLayerCount();
    for (int index = 0; index < layer_count; ++index) {
        KFbxLayer& layer = *geometry.GetLayer(index);
        for (const MaterialChannel& row : KFbxMaterialChannelNames) {
            KFbxLayerElementUV* uvs = layer.GetUVs(row.channel);
            if (!uvs || row.channel == Kind::kDiffuseTextures) continue;
            KFbxLayer* target = layer.GetUVs() ? geometry.GetLayer(geometry.CreateLayer()) : &layer;
            if (!target) return;
            target->SetUVs(uvs);
            layer.SetUVs(nullptr, row.channel);
        }
    }
}

}  // namespace zntkit
