/*
 * Moves textures out of the layer elements of geometries and into the materials of nodes. Each
 * polygon is reduced to a key, its material plus one texture per channel, with stacks of several
 * layers merged into layered textures. Each distinct key that has a material becomes one clone on
 * the nodes that carry the geometry, in an order that the rewritten polygon indices follow. The
 * texture elements are destroyed last, as the keys are read from them. Clones and layered textures
 * are shared across the scene through maps.
 */
#include "toolkit/geometry/conversion/layer_texture_converter.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/conversion/uv_sets.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/host_textures.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

using BlendMode = KFbxTexture::BlendMode;
using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

// The index by which a polygon says that it has no material or texture.
constexpr int kNoItem = -1;
constexpr std::size_t kChannelCount = KFbxMaterialChannelNames.size();

struct BlendedTexture {
    KFbxTexture* texture = nullptr;
    BlendMode mode = BlendMode::kTranslucent;

    // Pointers have no meaningful order; the comparison is there so that a map can recognise equal
    // stacks. Nothing that is written out follows it.
    auto operator<=>(const BlendedTexture&) const = default;
};

// The layers of a layered texture, bottom first.
using TextureStack = std::vector<BlendedTexture>;

// A texture as one layer's element gives it, with the element's own blend mode.
struct ElementTexture {
    KFbxTexture* texture = nullptr;
    KFbxLayerElementBlendMode mode = KFbxLayerElementBlendMode::kTranslucent;

    auto operator<=>(const ElementTexture&) const = default;
};

// What the layers give one channel of a polygon, bottom layer first.
using ElementStack = std::vector<ElementTexture>;

// What polygons that look the same have in common. The textures are in the order of
// KFbxMaterialChannelNames. A texture that stands alone keeps its element's blend mode, MaxBlend too, so that
// polygons whose elements blend differently get clones of their own; one that stands for a stack has none.
struct KFbxLayerTextureKey {
    KFbxSurfaceMaterial* material = nullptr;
    // Part of the key even when two indices name the same material: another node carrying the
    // geometry may have different materials at those positions.
    int material_index = kNoItem;
    std::array<ElementTexture, kChannelCount> textures;

    auto operator<=>(const KFbxLayerTextureKey&) const = default;
};

// The items of one element, looked up by polygon.
class PolygonIndices {
public:
    // Holds a view of the element's indices, so the element must not change while this is in use.
    explicit PolygonIndices(const KFbxLayerElement& element)
        : indices_(element.GetIndices()), by_polygon_(element.GetMappingMode() == MappingMode::kByPolygon) {}

    bool IsByPolygon() const { return by_polygon_; }
    int operator[](int polygon) const {
        // With the all-same mapping, item 0 answers for whichever polygon is asked about.
        return indices_.empty() ? kNoItem : indices_[by_polygon_ ? polygon : 0];
    }

private:
    std::span<const int> indices_;
    bool by_polygon_;
};

struct ChannelElement {
    KFbxLayerElementTexture* element;
    // In KFbxMaterialChannelNames.
    std::size_t channel;
};

// Bottom layer first.
std::vector<ChannelElement> ListTextureElements(const KFbxGeometry& geometry) {
    // Going through the layers outside and the channels inside keeps the entries of one channel in
    // layer order, on which the stacks rely.
    std::vector<ChannelElement> elements;
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
            if (auto* element =
                    geometry.GetLayer(layer)->GetTextures(KFbxMaterialChannelNames[channel].channel))
                elements.push_back({element, channel});
        }
    }
    return elements;
}

// Looks only for materials in the direct arrays, not at the indices. A geometry with textures but
// no such material gets a plain one before it is checked.
bool ShowsAnyMaterial(const KFbxGeometry& geometry) {
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        const KFbxLayerElementMaterial* element = geometry.GetLayer(layer)->GetMaterials();
        if (element && element->GetDirectArray().GetCount() > 0) return true;
    }
    return false;
}

// Whether the element has an index for every polygon, each naming nothing or something that `exists`.
template <class Exists>
bool CheckElement(const KFbxLayerElement& element, const KFbxGeometry& geometry, Exists exists) {
    if (element.GetReferenceMode() != ReferenceMode::kIndexToDirect) return false;
    const std::span<const int> indices = element.GetIndices();
    if (element.GetMappingMode() != MappingMode::kAllSame) {
        // An index per polygon makes sense only for a mesh, and a surplus is accepted: with 6
        // polygons, 6 or 8 indices pass and 5 fail. GatherKeys depends on this when it casts the
        // geometry to a mesh and reads indices without a range check.
        const auto* mesh = KFbxObjectCast<KFbxMesh>(&geometry);
        if (element.GetMappingMode() != MappingMode::kByPolygon || !mesh ||
            std::cmp_less(indices.size(), mesh->GetPolygonCount())) {
            return false;
        }
    }
    // True for an empty list as well, so an all-same texture element without indices passes and
    // simply adds no texture.
    return std::all_of(indices.begin(), indices.end(),
                       [&](int index) { return index == kNoItem || exists(index); });
}

bool CheckLayers(const KFbxNode& node, const KFbxGeometry& geometry,
                 std::span<const ChannelElement> elements) {
    // The conversion reads and rewrites one material element, that of layer 0, so a geometry with
    // several, or with its only one higher up, is turned down.
    if (geometry.GetLayerCountOfType(Kind::kMaterial) != 1) return false;
    const KFbxLayerElementMaterial* materials = geometry.GetLayer(0)->GetMaterials();
    const int material_count = node.GetMaterialCount();
    if (!materials ||
        !CheckElement(*materials, geometry, [&](int index) { return IsValidIndex(index, material_count); }) ||
        (materials->GetMappingMode() == MappingMode::kAllSame && materials->GetIndexArray().GetCount() < 1)) {
        return false;
    }
    return std::all_of(elements.begin(), elements.end(), [&](const ChannelElement& entry) {
        // An index that leads to a null texture fails too, so the textures in a stack can be used
        // without a test.
        const std::span<KFbxTexture* const> textures = entry.element->GetDirectArray().GetItems();
        return CheckElement(*entry.element, geometry, [&](int index) {
            return IsValidIndex(index, textures.size()) && textures[index];
        });
    });
}

// Needed only when a texture becomes a layer of a layered texture; modes without a counterpart
// there, become translucent.
BlendMode ToLayeredTextureBlendMode(KFbxLayerElementBlendMode mode) {
    switch (mode) {
        case KFbxLayerElementBlendMode::kAdd: return BlendMode::kAdditive;
        case KFbxLayerElementBlendMode::kModulate: return BlendMode::kModulate;
        case KFbxLayerElementBlendMode::kModulate2: return BlendMode::kModulate2;
        default: return BlendMode::kTranslucent;
    }
}

std::array<ElementStack, kChannelCount> GetPolygonTextures(int polygon,
                                                           std::span<const ChannelElement> elements) {
    std::array<ElementStack, kChannelCount> stacks;
    for (const auto& [element, channel] : elements) {
        const int index = PolygonIndices(*element)[polygon];
        // A layer that names nothing is left out, so a stack can be shorter than the number of
        // layers.
        if (index == kNoItem) continue;
        stacks[channel].push_back({element->GetDirectArray().GetAt(index), element->GetBlendMode()});
    }
    return stacks;
}

TextureStack GetStack(const KFbxLayeredTexture& layered) {
    TextureStack stack;
    for (KFbxTexture* texture : layered.Sources<KFbxTexture>()) {
        // Before the push, the size of the stack is the position of the current texture, which is
        // also the position of its blend mode.
        const std::optional<BlendMode> mode = layered.GetTextureBlendMode(static_cast<int>(stack.size()));
        stack.push_back({texture, mode.value_or(BlendMode::kTranslucent)});
    }
    return stack;
}

// The distinct keys of a geometry, in the order of their first polygons, and which one each polygon has.
struct PolygonKeys {
    HookVector<KFbxLayerTextureKey> keys;
    HookVector<int> key_of_polygon;
    bool by_polygon = false;
};

// The positions of the keys that have a material, by that material and then by first polygon.
HookVector<int> OrderByMaterial(std::span<const KFbxLayerTextureKey> keys) {
    // Keys whose material indices are 1, 0, -1 and 1 give the order 1, 0, 3: the third is dropped,
    // and the first and last stay in the order of their polygons.
    HookVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::erase_if(order, [&](int key) { return keys[key].material_index == kNoItem; });
    // The position as second criterion leaves no ties, so it doesn't matter that std::sort is not
    // stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(keys[a].material_index, a) < std::pair(keys[b].material_index, b);
    });
    return order;
}

void StoreMaterialIndices(KFbxLayerElementMaterial& element, const PolygonKeys& polygons,
                          std::span<const int> order) {
    // Turns the order round, from key to material position. With four keys and the order 1, 0, 3
    // this becomes 1, 0, -1, 2, so polygons with keys 0, 0, 2, 3 get the indices 1, 1, -1, 2. Keys
    // that were dropped keep kNoItem, and their polygons stay without a material.
    HookVector<int> index_of_key(polygons.keys.size(), kNoItem);
    for (std::size_t index = 0; index < order.size(); ++index)
        index_of_key[order[index]] = static_cast<int>(index);
    HookVector<int> indices = polygons.key_of_polygon;
    for (int& index : indices)
        index = index_of_key[index];

    element.GetIndexArray().Assign(indices);
    // If no element varied by polygon there is a single index, and the all-same mapping remains
    // right for it.
    if (polygons.by_polygon) element.SetMappingMode(MappingMode::kByPolygon);
    // Empty, it shows the node's new materials.
    element.GetDirectArray().Clear();
}

void DestroyTextureElements(KFbxGeometry& geometry) {
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        for (const Kind channel : kTextureChannels) {
            if (auto* element = geometry.GetLayer(layer)->GetTextures(channel)) element->Destroy();
        }
    }
}

}  // namespace

// Shares the clones and the layered textures among all nodes of one scene.
class KFbxLayerTextureConverter::SceneConversion {
public:
    SceneConversion(KFbxLayerTextureConverter& converter, KFbxScene& scene)
        : converter_(converter), scene_(scene) {}

    bool ConvertNode(KFbxNode& node, KFbxGeometry& geometry);

private:
    void AddPlainMaterial(KFbxNode& node, KFbxGeometry& geometry);
    PolygonKeys GatherKeys(const KFbxNode& node, const KFbxGeometry& geometry,
                           std::span<const ChannelElement> elements);
    KFbxLayerTextureKey MakeKey(const KFbxNode& node, int material_index,
                                const std::array<ElementStack, kChannelCount>& stacks);
    ElementTexture MergeStack(const ElementStack& stack);
    KFbxLayeredTexture* CreateLayeredTexture(const TextureStack& stack, std::int64_t number);
    KFbxSurfaceMaterial* FindOrAddClone(const KFbxLayerTextureKey& key);
    void ReplaceMaterials(KFbxNode& node, std::span<const KFbxLayerTextureKey> keys,
                          std::span<const int> order);

    KFbxLayerTextureConverter& converter_;
    KFbxScene& scene_;
    // The key includes the material, so nodes get a common clone only where the original material,
    // its index and the textures all agree.
    std::map<KFbxLayerTextureKey, KFbxSurfaceMaterial*> clones_;
    // Keyed by the layers from the bottom up. The value is either a layered texture created here
    // or one of the file with just these layers.
    std::map<TextureStack, KFbxLayeredTexture*> layered_textures_;
    // How many stacks the node's polygons have had so far, repeats too; it numbers the layered textures.
    std::int64_t stack_count_ = 0;
};

// False means that the layers failed the check and the textures stay where they are. When several
// nodes share a geometry, the first to get through converts it for all of them, and later ones
// find no texture elements left.
bool KFbxLayerTextureConverter::SceneConversion::ConvertNode(KFbxNode& node, KFbxGeometry& geometry) {
    const std::vector<ChannelElement> elements = ListTextureElements(geometry);
    // Comes before the check, which insists on a material element.
    if (!elements.empty() && !ShowsAnyMaterial(geometry)) AddPlainMaterial(node, geometry);
    if (!CheckLayers(node, geometry, elements)) return false;
    if (elements.empty()) return true;

    NameUVSets(geometry);
    const PolygonKeys polygons = GatherKeys(node, geometry, elements);
    const HookVector<int> order = OrderByMaterial(polygons.keys);
    // The nodes that share the geometry share its indices, so they all change now.
    std::unordered_set<const KFbxNode*> done;
    for (KFbxNode* carrier : geometry.Destinations<KFbxNode>()) {
        // A node connected to the geometry twice must be handled once: the second time its
        // materials would be the clones, and those would be cloned again.
        if (done.insert(carrier).second) ReplaceMaterials(*carrier, polygons.keys, order);
    }
    // Waits until the keys are gathered, since this overwrites the indices from which they were
    // read.
    StoreMaterialIndices(*geometry.GetLayer(0)->GetMaterials(), polygons, order);
    DestroyTextureElements(geometry);
    MoveUVSetsToDefaultSlots(geometry);
    return true;
}

void KFbxLayerTextureConverter::SceneConversion::AddPlainMaterial(KFbxNode& node, KFbxGeometry& geometry) {
    // Layer 0 exists, because this is called only when some layer has a texture element.
    KFbxLayer& layer = *geometry.GetLayer(0);
    if (!layer.GetMaterials()) layer.CreateLayerElementOfType(Kind::kMaterial);
    KFbxLayerElementMaterial& element = *layer.GetMaterials();
    element.SetMappingMode(MappingMode::kAllSame);
    element.SetReferenceMode(ReferenceMode::kIndexToDirect);

    // Named after the node, so "Wheel" gets "WheelMat".
    KFbxSurfaceMaterial* material =
        KFbxSurfacePhong::Create(converter_.manager_, (node.GetNameString() + "Mat").CStr());
    element.GetDirectArray().Assign({&material, 1});
    // The element mirrors another node when this one isn't the first to carry the geometry.
    node.AddMaterial(material);
    element.GetIndexArray().Clear();
    element.GetIndexArray().Add(0);
}

PolygonKeys KFbxLayerTextureConverter::SceneConversion::GatherKeys(const KFbxNode& node,
                                                                   const KFbxGeometry& geometry,
                                                                   std::span<const ChannelElement> elements) {
    const PolygonIndices materials(*geometry.GetLayer(0)->GetMaterials());
    // Only elements mapped by polygon can make two polygons differ; the all-same ones give the
    // same answer throughout and needn't be compared.
    std::vector<PolygonIndices> varying;
    if (materials.IsByPolygon()) varying.push_back(materials);
    for (const ChannelElement& entry : elements) {
        if (const PolygonIndices indices(*entry.element); indices.IsByPolygon()) varying.push_back(indices);
    }
    PolygonKeys result;
    result.by_polygon = !varying.empty();
    // The cast holds because CheckElement accepts a mapping by polygon only for a mesh. Without
    // varying elements, one entry stands for the whole geometry.
    result.key_of_polygon.resize(result.by_polygon ? static_cast<const KFbxMesh&>(geometry).GetPolygonCount()
                                                   : 1);

    // Polygons with the same indices have the same key, so only the first of them is looked at closely.
    struct Known {
        int key;
        std::int64_t stack_count;
    };
    std::map<std::vector<int>, Known> known;
    std::map<KFbxLayerTextureKey, int> key_positions;
    std::vector<int> indices(varying.size());
    // The numbering of layered textures starts anew with each node that is converted.
    stack_count_ = 0;
    for (int polygon = 0; polygon < static_cast<int>(result.key_of_polygon.size()); ++polygon) {
        std::transform(varying.begin(), varying.end(), indices.begin(),
                       [polygon](const PolygonIndices& element) { return element[polygon]; });
        // With material indices 0, 0, 1, 0 and a texture element of 2, 2, 2, 2, the combinations
        // are {0, 2}, {0, 2}, {1, 2}, {0, 2}. Only the first and third polygons go through
        // MakeKey, and the result is 0, 0, 1, 0.
        const auto [entry, is_new] = known.try_emplace(indices);
        if (is_new) {
            const std::int64_t earlier_stacks = stack_count_;
            const KFbxLayerTextureKey key =
                MakeKey(node, materials[polygon], GetPolygonTextures(polygon, elements));
            // Different indices can still lead to an equal key, for example when two of them name
            // the same texture; the polygon then takes the earlier key's position.
            const auto [position, added] =
                key_positions.try_emplace(key, static_cast<int>(result.keys.size()));
            if (added) result.keys.push_back(key);
            entry->second = {position->second, stack_count_ - earlier_stacks};
        } else {
            // Adds what MakeKey would have counted, so the shortcut doesn't affect the names. If
            // polygons 0 and 1 are alike with two stacks each, the first stack of polygon 2 has
            // number 4.
            stack_count_ += entry->second.stack_count;
        }
        result.key_of_polygon[polygon] = entry->second.key;
    }
    return result;
}

KFbxLayerTextureKey KFbxLayerTextureConverter::SceneConversion::MakeKey(
    const KFbxNode& node, int material_index, const std::array<ElementStack, kChannelCount>& stacks) {
    KFbxLayerTextureKey key;
    // The default material only fills the key of polygons that have none; OrderByMaterial drops
    // such keys, so it isn't cloned for them.
    key.material =
        material_index == kNoItem ? converter_.GetDefaultMaterial() : node.GetMaterial(material_index);
    key.material_index = material_index;
    for (std::size_t channel = 0; channel < kChannelCount; ++channel)
        key.textures[channel] = MergeStack(stacks[channel]);
    return key;
}

// The one texture that stands for the stack. A layered texture of the file is never changed, since other
// polygons may use it as it is: at the bottom of a stack it only lends its layers.
ElementTexture KFbxLayerTextureConverter::SceneConversion::MergeStack(const ElementStack& stack) {
    if (stack.empty()) return {};
    auto* bottom = KFbxObjectCast<KFbxLayeredTexture>(stack.front().texture);
    // A single plain texture needs no layered texture around it and keeps the blend mode of its
    // element.
    if (!bottom && stack.size() == 1) return stack.front();

    const auto as_layer = [](const ElementTexture& entry) {
        return BlendedTexture{entry.texture, ToLayeredTextureBlendMode(entry.mode)};
    };
    // A layered texture at the bottom is replaced by its own layers: one with A and B under a
    // texture C gives A, B, C. Higher up, a layered texture is taken as one layer.
    TextureStack layers = bottom ? GetStack(*bottom) : TextureStack{as_layer(stack.front())};
    std::transform(stack.begin() + 1, stack.end(), std::back_inserter(layers), as_layer);
    KFbxLayeredTexture*& layered = layered_textures_[layers];
    if (!layered) layered = stack.size() == 1 ? bottom : CreateLayeredTexture(layers, stack_count_);
    if (stack.size() > 1) ++stack_count_;
    // A layered texture of the file that stands alone, and that no earlier one could stand for, is a texture
    // like any other.
    if (stack.size() == 1 && layered == bottom) return stack.front();
    return {layered};
}

KFbxLayeredTexture* KFbxLayerTextureConverter::SceneConversion::CreateLayeredTexture(
    const TextureStack& stack, std::int64_t number) {
    const KString name = KString("NewLayeredTexture") + FormatInteger(number);
    KFbxLayeredTexture* layered = KFbxLayeredTexture::Create(converter_.manager_, name.CStr());
    if (!layered) return nullptr;
    int index = 0;
    for (const auto& [texture, mode] : stack) {
        // The index advances only for a texture that was connected, which keeps modes and textures
        // in step: if the second of three fails, the third gets position 1.
        if (layered->ConnectSrcObject(texture)) layered->SetTextureBlendMode(index++, mode);
    }
    return layered;
}

KFbxSurfaceMaterial* KFbxLayerTextureConverter::SceneConversion::FindOrAddClone(
    const KFbxLayerTextureKey& key) {
    // A reference to the map's slot, so the assignment below stores the clone. If cloning fails
    // the slot stays null, and the next request for the key tries again.
    KFbxSurfaceMaterial*& clone = clones_[key];
    if (clone) return clone;
    clone = key.material->TypedClone(nullptr, CloneType::kCopy);
    for (std::size_t channel = 0; clone && channel < kChannelCount; ++channel) {
        KFbxTexture* texture = key.textures[channel].texture;
        if (!texture) continue;
        ConnectTextureForHosts(*clone, texture, KFbxMaterialChannelNames[channel].channel);
        // Layered textures made during the conversion are created without the scene, so one that
        // has no scene yet is attached here.
        if (!texture->GetScene()) scene_.ConnectSrcObject(texture);
    }
    return clone;
}

// A node that has a material of its own at a key's index gets a clone of that one.
void KFbxLayerTextureConverter::SceneConversion::ReplaceMaterials(KFbxNode& node,
                                                                  std::span<const KFbxLayerTextureKey> keys,
                                                                  std::span<const int> order) {
    HookVector<KFbxSurfaceMaterial*> clones;
    for (const int position : order) {
        // Works on a copy, because the other nodes need the key as it was gathered. Where this
        // node has no material at the index, the material of the node that was examined stands in.
        KFbxLayerTextureKey key = keys[position];
        if (KFbxSurfaceMaterial* own = node.GetMaterial(key.material_index)) key.material = own;
        clones.push_back(FindOrAddClone(key));
    }
    // Only now, since the loop above reads the node's old materials. The clones are then connected
    // in the sequence of `order`, which is what the indices written by StoreMaterialIndices count
    // on.
    node.RemoveAllMaterials();
    for (const KFbxSurfaceMaterial* clone : clones)
        node.ConnectSrcObject(clone);
    node.RootProperty.DisconnectAllSrcObjectsByClass(KFbxTexture::ClassId);
}

KFbxSurfaceMaterial* KFbxLayerTextureConverter::GetDefaultMaterial() {
    // Created on first use and kept by the converter, so later scenes converted with it share the
    // same one.
    if (!default_material_) default_material_ = KFbxSurfaceMaterial::Create(manager_, "DefaultMaterial");
    return default_material_;
}

bool KFbxLayerTextureConverter::ConvertScene(KFbxScene* scene) {
    if (!scene) return false;
    scene->ConnectMaterialsToNodes();
    // One conversion for the whole scene, so that nodes visited later find the clones and layered
    // textures of earlier ones.
    SceneConversion conversion(*this, *scene);
    // A node that can't be converted doesn't stop the rest; it only makes the final answer false.
    // Nodes without a geometry don't count.
    bool all_converted = true;
    for (KFbxNode* node : scene->Sources<KFbxNode>()) {
        if (KFbxGeometry* geometry = node->GetGeometry())
            all_converted &= conversion.ConvertNode(*node, *geometry);
    }
    return all_converted;
}

}  // namespace zntkit
