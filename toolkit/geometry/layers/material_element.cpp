/*
 * Keeps a material element's direct array and the materials connected to its node in step. Refresh
 * fills an empty array from the node, and Commit carries the array's order back into the node's
 * connections. Both find the node through the owner and instance that SetOwner hands to the array.
 */
#include <algorithm>
#include <unordered_set>

#include "toolkit/geometry/layers/elements.h"
#include "toolkit/geometry/layers/layer_container.h"
#include "toolkit/geometry/shading/surface_material.h"

namespace zntkit {
namespace {

using Materials = std::vector<KFbxSurfaceMaterial*>;

Materials GetMaterialsOf(const KFbxObject& node) {
    // A snapshot, so Commit can change the connections while it walks the list.
    Materials materials;
    for (KFbxSurfaceMaterial* material : node.Sources<KFbxSurfaceMaterial>())
        materials.push_back(material);
    return materials;
}

// The materials of both lists in order, each once.
Materials Merge(std::span<KFbxSurfaceMaterial* const> first, std::span<KFbxSurfaceMaterial* const> second) {
    Materials merged;
    std::unordered_set<const KFbxSurfaceMaterial*> seen;
    for (const auto list : {first, second}) {
        for (KFbxSurfaceMaterial* material : list) {
            // Null entries are dropped, and a repeated material keeps its first place.
            if (material && seen.insert(material).second) merged.push_back(material);
        }
    }
    return merged;
}

}  // namespace

void KFbxLayerElementMaterial::LayerElementArrayProxy::Refresh() const {
    // An array with content is never overwritten from the node.
    const KFbxObject* node = GetStorage().IsEmpty() ? FindNode() : nullptr;
    if (!node) return;
    const Materials materials = GetMaterialsOf(*node);
    if (!materials.empty() && GetStorage().SetCount(static_cast<int>(materials.size()))) {
        std::copy(materials.begin(), materials.end(), GetStored().begin());
    }
}

void KFbxLayerElementMaterial::LayerElementArrayProxy::Commit() {
    // Emptying the array therefore disconnects nothing.
    KFbxObject* node = GetStorage().IsEmpty() ? nullptr : FindNode();
    if (!node) return;
    const Materials present = GetMaterialsOf(*node);
    const std::span<KFbxSurfaceMaterial*> stored = GetStored();
    // Nothing to do when the node's list already begins with the array. The size test keeps
    // std::equal from reading past the end of present.
    if (stored.size() <= present.size() && std::equal(stored.begin(), stored.end(), present.begin())) return;

    // Connections keep the order in which they were made, so only what follows the first difference is
    // redone.
    const Materials wanted = Merge(stored, present);
    // With A, C stored and A, B, C present, wanted is A, C, B. They differ from index 1, so C and
    // B are disconnected, then C and B connected again. Materials missing from the array stay on
    // the node, after the stored ones.
    const auto [stale, missing] = std::mismatch(present.begin(), present.end(), wanted.begin(), wanted.end());
    for (auto material = present.end(); material != stale;)
        node->DisconnectSrcObject(*--material);
    for (auto material = missing; material != wanted.end(); ++material)
        node->ConnectSrcObject(*material);
}

// The span looks straight into the storage, so writes through it change the array, and it has to
// be fetched again after a resize.
std::span<KFbxSurfaceMaterial*> KFbxLayerElementMaterial::LayerElementArrayProxy::GetStored() const {
    KBaseArray<KBaseArraySize>& storage = GetStorage();
    return {reinterpret_cast<KFbxSurfaceMaterial**>(storage.Bytes().data()),
            static_cast<std::size_t>(storage.GetCount())};
}

KFbxObject* KFbxLayerElementMaterial::LayerElementArrayProxy::FindNode() const {
    return owner_ ? owner_->RootProperty.GetDstObjectByClass(BuiltInClass::KFbxNode, instance_) : nullptr;
}

KFbxLayerElementMaterial::KFbxLayerElementMaterial() : KFbxLayerElementWithIndexArray(DataType::kMaterial) {
    // Done in the body because the member is constructed only after the base class.
    HoldDirectArray(direct_array_);
}

KFbxLayerElementMaterial* KFbxLayerElementMaterial::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementMaterial, owner, name);
}

void KFbxLayerElementMaterial::SetOwner(KFbxLayerContainer* owner, int instance) {
    KFbxLayerElement::SetOwner(owner);
    direct_array_.Mirror(owner, instance);
}

}  // namespace zntkit
