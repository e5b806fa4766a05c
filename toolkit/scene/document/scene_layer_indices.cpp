// The passes that bring the material and texture elements of a scene's geometry to one form.
#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;
using ReferenceMode = KFbxLayerElementReferenceMode;

constexpr int kNoObject = -1;

// A list that finds the first position of an object without searching.
template <class Object>
class IndexedList {
public:
    // The list keeps repeated objects, while the map keeps the first position of each: [A, B, A]
    // gives A at 0 and B at 1. Positions therefore agree with those in the source list.
    explicit IndexedList(std::span<Object* const> objects) : objects_(objects.begin(), objects.end()) {
        for (std::size_t position = 0; position < objects.size(); ++position)
            positions_.try_emplace(objects[position], static_cast<int>(position));
    }

    int Find(const Object* object) const {
        const auto found = positions_.find(object);
        return found == positions_.end() ? kNoObject : found->second;
    }

    int FindOrAdd(Object* object) {
        // The new position is the size of the list, not of the map, as the list may hold repeats.
        // After [A, B, A], a new C gets 3.
        const auto [entry, added] = positions_.try_emplace(object, static_cast<int>(objects_.size()));
        if (added) objects_.push_back(object);
        return entry->second;
    }

    std::span<Object* const> GetObjects() const { return objects_; }

private:
    HookVector<Object*> objects_;
    HookMap<const Object*, int> positions_;
};

template <class Object>
HookVector<Object*> ListSources(const KFbxNode* node) {
    HookVector<Object*> objects;
    // Without a node the list is empty, so a remapping turns every index into -1 and a completion
    // does nothing.
    if (!node) return objects;
    for (Object* object : node->Sources<Object>())
        objects.push_back(object);
    return objects;
}

// A file may connect a geometry to the scene twice.
HookVector<KFbxGeometry*> ListGeometries(const KFbxScene& scene) {
    HookVector<KFbxGeometry*> geometries;
    std::unordered_set<const KFbxGeometry*, std::hash<const KFbxGeometry*>,
                       std::equal_to<const KFbxGeometry*>, HookAllocator<const KFbxGeometry*>>
        seen;
    for (KFbxGeometry* geometry : scene.Sources<KFbxGeometry>()) {
        // A second pass over the same geometry would take indices already converted to the direct
        // array for indices of the node's objects, and remap them again.
        if (seen.insert(geometry).second) geometries.push_back(geometry);
    }
    return geometries;
}

// Each once, though an element may sit in several layers.
template <class Element>
std::vector<Element*> ListElements(const KFbxGeometry& geometry, Kind kind) {
    std::vector<Element*> elements;
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        // The cast is unchecked, so the caller must pair Element with a kind that is stored as
        // that class.
        auto* element = static_cast<Element*>(geometry.GetLayer(layer)->GetLayerElementOfType(kind));
        if (element && std::find(elements.begin(), elements.end(), element) == elements.end())
            elements.push_back(element);
    }
    return elements;
}

// The first node that carries the geometry, since that is the one whose materials its material elements
// show. Textures are read through the same node, so that a polygon's texture belongs with its material when
// several nodes share the geometry.
const KFbxNode* GetIndexedNode(const KFbxGeometry& geometry) {
    return geometry.GetDst<KFbxNode>();
}

// Calls visit(element, the geometry's indexed node).
template <class Visit>
void ForEachMaterialElement(const KFbxScene& scene, Visit visit) {
    for (const KFbxGeometry* geometry : ListGeometries(scene)) {
        const KFbxNode* node = GetIndexedNode(*geometry);
        // Without a node there are no objects for the indices to refer to, so the elements stay as
        // they are.
        if (!node) continue;
        for (auto* element : ListElements<KFbxLayerElementMaterial>(*geometry, Kind::kMaterial))
            visit(*element, node);
    }
}

// From indices of the node's objects to indices of the direct array, which gets the objects that it lacks.
template <class Object>
void RemapThroughNode(KFbxLayerElementTemplate<Object*>& element, const KFbxNode* node) {
    // With node objects [A, B, C], a direct array [C] and indices [1, 2, 7, 1], B is appended at 1
    // and C is found at 0. The direct array becomes [C, B] and the indices [1, 0, -1, 1].
    const HookVector<Object*> objects = ListSources<Object>(node);
    IndexedList<Object> direct(element.GetDirectArray().GetItems());
    const std::size_t old_count = direct.GetObjects().size();

    // Remembers the direct position of each node object already met, so that repeated indices cost
    // no further map lookup.
    HookVector<int> positions(objects.size(), kNoObject);
    for (int& index : element.GetIndexArray().EditItems()) {
        // This check must come before any use of the index as a subscript, since files can hold
        // indices beyond the node's objects.
        const bool names_object = IsValidIndex(index, objects.size());
        if (names_object && positions[index] == kNoObject)
            positions[index] = direct.FindOrAdd(objects[index]);
        index = names_object ? positions[index] : kNoObject;
    }
    // Objects are only ever appended, so existing items keep their positions, and an unchanged
    // size means unchanged contents.
    if (direct.GetObjects().size() > old_count) element.GetDirectArray().Assign(direct.GetObjects());
    element.SetReferenceMode(ReferenceMode::kIndexToDirect);
}

template <class Object>
void CompleteFromNode(KFbxLayerElementTemplate<Object*>& element, const KFbxNode* node) {
    HookVector<Object*> objects = ListSources<Object>(node);
    const std::span<Object* const> listed = element.GetDirectArray().GetItems();
    if (listed.size() >= objects.size()) return;
    // The element's own items win, and the node supplies only the tail: [X] against node objects
    // [A, B, C] becomes [X, B, C].
    std::copy(listed.begin(), listed.end(), objects.begin());
    element.GetDirectArray().Assign(objects);
}

void IndexDirectItems(KFbxLayerElementMaterial& element) {
    // Gives each direct item its own index and keeps the old indices behind them: two items and an
    // old index 5 become [0, 1, 5].
    HookVector<int> indices(element.GetDirectArray().GetItems().size());
    std::iota(indices.begin(), indices.end(), 0);
    const std::span<const int> old_indices = element.GetIndexArray().GetItems();
    indices.insert(indices.end(), old_indices.begin(), old_indices.end());
    element.GetIndexArray().Assign(indices);
    element.SetReferenceMode(ReferenceMode::kIndexToDirect);
}

// Answers the position of each among the node's materials.
HookVector<int> ConnectMaterials(std::span<KFbxSurfaceMaterial* const> materials, KFbxNode& node) {
    // Mirrors the node's material list, so a material is added here only once its connection
    // succeeds; otherwise later positions would drift. For a node with [A] and materials [B, A,
    // B], B is connected at 1 and the answer is [1, 0, 1]. A material that the node refuses gets
    // -1.
    IndexedList<KFbxSurfaceMaterial> connected(ListSources<KFbxSurfaceMaterial>(&node));
    HookVector<int> positions;
    for (KFbxSurfaceMaterial* material : materials) {
        if (connected.Find(material) == kNoObject && node.ConnectSrcObject(material))
            connected.FindOrAdd(material);
        positions.push_back(connected.Find(material));
    }
    return positions;
}

void ConnectElementToNodes(KFbxLayerElementMaterial& element, const KFbxGeometry& geometry) {
    if (element.GetReferenceMode() == ReferenceMode::kDirect) IndexDirectItems(element);
    // A direct element has just become index-to-direct and passes. One in index reference is left
    // alone, for it has no direct array to read the indices through.
    if (element.GetReferenceMode() != ReferenceMode::kIndexToDirect) return;

    // There is one index array however many nodes share it, so the first of them decides.
    const std::span<KFbxSurfaceMaterial* const> materials = element.GetDirectArray().GetItems();
    // The geometry must have a node, which ConnectMaterialsToNodes checks before calling.
    const HookVector<int> positions = ConnectMaterials(materials, *geometry.GetDst<KFbxNode>());
    for (int node = 1; node < geometry.GetDstCount<KFbxNode>(); ++node)
        ConnectMaterials(materials, *geometry.GetDst<KFbxNode>(node));
    // Turns indices of the direct array into indices of the first node's materials: with positions
    // [1, 0, 1], the indices [2, 1, 9] become [1, 0, -1]. The mode still says index-to-direct and
    // the direct array is unchanged, so the indices do not fit that array until
    // ConvertMaterialElements remaps them through the node.
    for (int& index : element.GetIndexArray().EditItems())
        index = IsValidIndex(index, positions.size()) ? positions[index] : kNoObject;
}

}  // namespace

void KFbxScene::ConnectMaterialsToNodes() {
    for (const KFbxGeometry* geometry : ListGeometries(*this)) {
        for (auto* element : ListElements<KFbxLayerElementMaterial>(*geometry, Kind::kMaterial)) {
            if (geometry->GetDst<KFbxNode>()) {
                ConnectElementToNodes(*element, *geometry);
            } else {
                // The loop runs over a separate list that holds each element once, so destroying
                // one neither disturbs the loop nor happens twice for an element shared by layers.
                element->Destroy();
            }
        }
    }
}

void KFbxScene::ConvertIndexMaterialElements() {
    ForEachMaterialElement(*this, [](KFbxLayerElementMaterial& element, const KFbxNode* node) {
        // A converted element is no longer in index reference, so a repeated call leaves it alone.
        if (element.GetReferenceMode() == ReferenceMode::kIndex) RemapThroughNode(element, node);
    });
}

void KFbxScene::ConvertMaterialElements() {
    ForEachMaterialElement(*this, [](KFbxLayerElementMaterial& element, const KFbxNode* node) {
        if (element.GetReferenceMode() == ReferenceMode::kDirect) return CompleteFromNode(element, node);
        // Takes index-to-direct elements as well, so their indices must still be those of the
        // node's materials, as ConnectMaterialsToNodes leaves them. An element already converted
        // must not come through here again.
        RemapThroughNode(element, node);
    });
}

void KFbxScene::FillTextureLayerElements() {
    for (KFbxGeometry* geometry : ListGeometries(*this)) {
        // ConvertTextureElements does not make this check itself, and without a node it would set
        // every index to -1.
        if (!GetIndexedNode(*geometry)) continue;
        for (const Kind channel : kTextureChannels)
            ConvertTextureElements(geometry, channel);
    }
}

void KFbxScene::ConvertTextureElements(KFbxGeometry* geometry, Kind channel) {
    // The channel test also protects the cast in ListElements, which takes whatever it finds for a
    // texture element.
    if (!geometry || !IsTextureChannel(channel)) return;
    const KFbxNode* node = GetIndexedNode(*geometry);
    for (auto* element : ListElements<KFbxLayerElementTexture>(*geometry, channel)) {
        if (element->GetReferenceMode() != ReferenceMode::kDirect) {
            RemapThroughNode(*element, node);
        } else if (channel == Kind::kDiffuseTextures) {
            CompleteFromNode(*element, node);
        }
    }
}

}  // namespace zntkit
