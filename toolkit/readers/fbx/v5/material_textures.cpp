/*
 * Finds the one texture that a material's polygons share and connects it to the material. Survey
 * goes through a node's polygons, pairs the material and texture of each and merges the pairs into
 * a map. The map covers the whole scene, because nodes can share a material and may disagree about
 * its texture. Connecting therefore waits until the last node has been surveyed.
 */
#include "toolkit/readers/fbx/v5/material_textures.h"

#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/host_textures.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::fbx5 {
namespace {

// The position in an element's direct array that each polygon uses. Without an element, that is the first.
class PolygonItems {
public:
    explicit PolygonItems(const KFbxLayerElement* element) {
        if (!element) return;
        // Mappings other than by polygon are treated as one choice for the whole geometry, taken
        // from place 0. The indices are a view into the element, which must outlive this object.
        by_polygon_ = element->GetMappingMode() == KFbxLayerElementMappingMode::kByPolygon;
        direct_ = element->GetReferenceMode() == KFbxLayerElementReferenceMode::kDirect;
        indices_ = element->GetIndices();
    }

    bool Varies() const { return by_polygon_; }

    // Null when the polygon has none of the objects.
    template <class Object>
    Object* Choose(std::span<Object* const> objects, int polygon) const {
        // With indices {2, 0} by polygon, polygon 0 gets object 2 and polygon 1 gets object 0.
        // Polygon 2 lies past the indices and gets null, as does an index outside the objects.
        const int place = by_polygon_ ? polygon : 0;
        if (!direct_ && !IsValidIndex(place, indices_.size())) return nullptr;
        const int index = direct_ ? place : indices_[place];
        return IsValidIndex(index, objects.size()) ? objects[index] : nullptr;
    }

private:
    std::span<const int> indices_;
    bool by_polygon_ = false;
    bool direct_ = true;
};

// Null for a material whose polygons disagree, or have no texture.
using SharedTextures = HookMap<const KFbxSurfaceMaterial*, const KFbxTexture*>;

// The lowest layer that really holds textures decides; layers above it are not considered.
const KFbxLayerElementTexture* FindLowestTextures(const KFbxGeometry& geometry) {
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        const KFbxLayerElementTexture* const element = geometry.GetLayer(layer)->GetDiffuseTextures();
        if (element && element->GetDirectArray().GetCount() > 0) return element;
    }
    return nullptr;
}

void Survey(const KFbxNode& node, const KFbxGeometry& geometry, SharedTextures& shared) {
    // Kept in the order of the node's sources, since the material indices count into this list.
    std::vector<const KFbxSurfaceMaterial*> materials;
    for (const KFbxSurfaceMaterial* material : node.Sources<KFbxSurfaceMaterial>()) {
        materials.push_back(material);
    }
    const KFbxLayerElementTexture* const texture_element = FindLowestTextures(geometry);
    const auto textures =
        texture_element ? texture_element->GetDirectArray().GetItems() : std::span<KFbxTexture* const>();
    const PolygonItems texture_items(texture_element);
    const PolygonItems material_items(geometry.GetLayer(0) ? geometry.GetLayer(0)->GetMaterials() : nullptr);

    const auto* const mesh = KFbxObjectCast<KFbxMesh>(&geometry);
    // If neither material nor texture varies by polygon, or this isn't a mesh, one polygon stands
    // for all.
    const int polygon_count =
        mesh && (material_items.Varies() || texture_items.Varies()) ? mesh->GetPolygonCount() : 1;
    SharedTextures::value_type* entry = nullptr;
    for (int polygon = 0; polygon < polygon_count; ++polygon) {
        const auto* const material = material_items.Choose<const KFbxSurfaceMaterial>(materials, polygon);
        if (!material) continue;
        const KFbxTexture* const texture = texture_items.Choose(textures, polygon);
        // The entry is looked up again only when the material changes. try_emplace keeps a texture
        // recorded earlier, perhaps by another node, so the next line can compare with it.
        if (!entry || entry->first != material) entry = &*shared.try_emplace(material, texture).first;
        // Null is final: textures A, A, B end as null, and a later A can't restore it.
        if (entry->second != texture) entry->second = nullptr;
    }
}

}  // namespace

void ConnectTexturesToMaterials(KFbxScene& scene) {
    if (scene.GetTextureCount() == 0) return;
    SharedTextures shared;
    for (const KFbxNode* node : scene.Sources<KFbxNode>()) {
        if (const KFbxGeometry* geometry = node->GetGeometry()) Survey(*node, *geometry, shared);
    }
    for (const KFbxSurfaceMaterial* material : scene.Sources<KFbxSurfaceMaterial>()) {
        // A material that no surveyed polygon uses has no entry and is left alone. An entry's
        // texture can be null and is passed on like that.
        if (const auto entry = shared.find(material); entry != shared.end())
            ConnectTextureForHosts(*material, entry->second);
    }
}

}  // namespace zntkit::fbx5
