/*
 * Keeps a geometry's layers in order and owns the elements created for it, whether or not a layer
 * holds them. Layers are added only through CreateLayer, which enforces the limit, and lookups by
 * index, kind or channel end in GetLayer, where a bad index becomes null. Texture queries depend
 * on the element's reference mode: index reference goes to the connected node, other modes to the
 * element's direct array. Changes of document and new node connections are passed on to the
 * layers' textures and materials.
 */
#include "toolkit/geometry/layers/layer_container.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Only kIndex counts; in any other mode the callers here use the element's own direct array.
bool RefersToNode(const KFbxLayerElement& element) {
    return element.GetReferenceMode() == KFbxLayerElementReferenceMode::kIndex;
}

}  // namespace

// The body runs before the members are destroyed, so the layers still exist while the elements go.
KFbxLayerContainer::~KFbxLayerContainer() {
    // With the list out of the way, no element has to be searched for as it goes.
    for (KFbxLayerElement* element : std::exchange(elements_, {}))
        element->Destroy();
}

KFbxLayerContainer& KFbxLayerContainer::operator=(const KFbxLayerContainer& other) {
    KFbxNodeAttribute::Copy(other);
    CopyLayers(other);
    return *this;
}

void KFbxLayerContainer::RegisterLayerElement(KFbxLayerElement* element) {
    elements_.push_back(element);
}

void KFbxLayerContainer::UnregisterLayerElement(const KFbxLayerElement* element) {
    // Searches from the back, so recently added elements are found first. The decrement inside the
    // test lets the unsigned index reach 0 without wrapping in the body. An element that isn't
    // listed changes nothing.
    for (std::size_t index = elements_.size(); index-- > 0;) {
        if (elements_[index] == element) {
            elements_.erase(index);
            return;
        }
    }
}

int KFbxLayerContainer::CreateLayer() {
    if (GetLayerCount() >= limits::kMaxLayerCount) return -1;
    layers_.push_back(std::make_unique<KFbxLayer>(this));
    return GetLayerCount() - 1;
}

KFbxLayer* KFbxLayerContainer::GetLayer(int index) const {
    return index >= 0 && index < GetLayerCount() ? layers_[static_cast<std::size_t>(index)].get() : nullptr;
}

KFbxLayer* KFbxLayerContainer::GetOrCreateLayer(int index) {
    // With no layers, index 2 creates three and answers the last. The limit test also ends the
    // loop, because CreateLayer adds nothing once the limit is reached. A negative index skips the
    // loop and gets null from GetLayer.
    while (index < limits::kMaxLayerCount && GetLayerCount() <= index)
        CreateLayer();
    return GetLayer(index);
}

void KFbxLayerContainer::ClearLayers() {
    // Each layer clears itself as it is destroyed. Going from the back, an element shared between
    // layers is destroyed with the lowest of them, when its last holder leaves.
    while (!layers_.empty())
        layers_.pop_back();
}

void KFbxLayerContainer::CopyLayers(const KFbxLayerContainer& other) {
    // ClearLayers would otherwise empty the source.
    if (&other == this) return;
    ClearLayers();
    // CreateLayer can't fail here, as the source was filled under the same limit and this list is
    // empty. An element that two source layers share becomes two separate copies.
    for (const auto& layer : other.layers_)
        *GetLayer(CreateLayer()) = *layer;
}

int KFbxLayerContainer::GetLayerCountOfType(Kind kind, bool uv) const {
    return static_cast<int>(std::count_if(layers_.begin(), layers_.end(), [&](const auto& layer) {
        // GetUVs reads kUndefined as the diffuse channel and answers null for a kind that is no
        // channel, so with uv such a kind counts 0.
        return uv ? layer->GetUVs(kind) != nullptr : layer->GetLayerElementOfType(kind) != nullptr;
    }));
}

int KFbxLayerContainer::GetLayerIndexOfType(int n, Kind kind, bool uv) const {
    int seen = 0;
    for (int index = 0; index < GetLayerCount(); ++index) {
        // The counter moves only on layers that have the element. If layers 0 and 2 have one, n =
        // 1 skips layer 0 and answers 2. A negative n matches nothing.
        if (GetLayer(index)->GetLayerElementOfType(kind, uv) && seen++ == n) return index;
    }
    return -1;
}

KFbxLayerElementTexture* KFbxLayerContainer::FindTextures(int layer, Kind channel) const {
    const KFbxLayer* found = GetLayer(layer);
    return found ? found->GetTextures(channel) : nullptr;
}

int KFbxLayerContainer::GetLayerTextureCount(int layer, Kind channel) const {
    const KFbxLayerElementTexture* element = FindTextures(layer, channel);
    if (!element) return 0;
    if (!RefersToNode(*element)) return element->GetDirectArray().GetCount();

    const int available = GetNode() ? GetNode()->GetSrcCount<KFbxTexture>() : 0;
    // Counts the different textures in use, not the entries: indices 0, 0, 1, 1 on a node with
    // three textures give 2. The node's texture count is the ceiling, so the loop can stop there,
    // and without a node the result is 0.
    HookSet<int> distinct;
    for (const int index : element->GetIndices()) {
        if (std::ssize(distinct) == available) break;
        distinct.insert(index);
    }
    return static_cast<int>(distinct.size());
}

KFbxTexture* KFbxLayerContainer::GetLayerTexture(int index, int layer, Kind channel) const {
    const KFbxLayerElementTexture* element = FindTextures(layer, channel);
    if (!element) return nullptr;
    // The meaning of index follows the mode: a position in the direct array, or the position among
    // the textures connected to the node.
    if (!RefersToNode(*element)) return element->GetDirectArray().GetAt(index);
    return GetNode() ? GetNode()->GetSrc<KFbxTexture>(index) : nullptr;
}

int KFbxLayerContainer::GetLayerTextureIndex(const char* name, int layer, Kind channel) const {
    const KFbxLayerElementTexture* element = FindTextures(layer, channel);
    if (!element || !name) return -1;
    const std::span<KFbxTexture* const> textures = element->GetDirectArray().GetItems();
    const auto found = std::find_if(textures.begin(), textures.end(), [name](const KFbxTexture* texture) {
        // Empty entries are passed over but keep their place, so the answer is a true array index.
        // The comparison is exact, including case.
        return texture && std::strcmp(texture->GetName(), name) == 0;
    });
    return found == textures.end() ? -1 : static_cast<int>(found - textures.begin());
}

int KFbxLayerContainer::GetOrAddLayerTexture(KFbxTexture* texture, int layer, Kind channel) {
    // The channel is tested first, so a bad one creates no layers.
    KFbxLayer* target = IsTextureChannel(channel) ? GetOrCreateLayer(layer) : nullptr;
    if (!target) return -1;
    if (!target->GetTextures(channel)) target->SetTextures(channel, KFbxLayerElementTexture::Create(this));

    auto& textures = target->GetTextures(channel)->GetDirectArray();
    // A texture that is already listed returns here, and the scene's connections are left as they
    // are.
    if (const int index = textures.Find(texture); index >= 0) return index;
    KFbxObject* scene = GetScene<KFbxObject>();
    if (scene && !scene->IsConnectedSrcObject(texture)) scene->ConnectSrcObject(texture);
    return textures.Add(texture);
}

int KFbxLayerContainer::GetNodeMaterialCount(const KFbxNode* node) const {
    if (!node) node = GetNode();
    return node ? node->GetMaterialCount() : 0;
}

KFbxSurfaceMaterial* KFbxLayerContainer::GetNodeMaterial(int index, const KFbxNode* node) const {
    if (!node) node = GetNode();
    return node ? node->GetMaterial(index) : nullptr;
}

int KFbxLayerContainer::GetNodeMaterialIndex(const char* name, const KFbxNode* node) const {
    if (!node) node = GetNode();
    return node ? node->GetMaterialIndex(name) : -1;
}

int KFbxLayerContainer::AddMaterialToNode(KFbxSurfaceMaterial* material, KFbxNode* node) {
    if (!node) node = GetNode();
    return node ? node->AddMaterial(material) : -1;
}

bool KFbxLayerContainer::SetDocument(KFbxObject* document) {
    const KFbxObject* current = GetDocument<KFbxObject>();
    if (document == current) return true;
    // A container can't go straight from one document to another; it has to be set to null in
    // between. Setting null leaves the textures in their document.
    if (document && current) return false;
    if (document) MoveTexturesInto(document);
    return KFbxNodeAttribute::SetDocument(document);
}

void KFbxLayerContainer::MoveTexturesInto(KFbxObject* document) const {
    for (const auto& layer : layers_) {
        for (const Kind channel : kTextureChannels) {
            const KFbxLayerElementTexture* element = layer->GetTextures(channel);
            if (!element || channel == Kind::kNormalMapTextures) continue;
            for (KFbxTexture* texture : element->GetDirectArray().GetItems()) {
                if (texture) texture->SetDocument(document);
            }
        }
    }
}

bool KFbxLayerContainer::ConnectNotify(const KFbxConnectionNotify& notify) {
    // The base class can refuse the connection, and then no materials are read.
    if (!KFbxNodeAttribute::ConnectNotify(notify)) return false;
    // Only a finished connection whose source is this container's own root property matters, as
    // when the geometry is attached to a node.
    if (notify.state == KFbxConnectionNotify::State::kConnected &&
        notify.direction == KFbxConnectionNotify::Direction::kAskedOnDestination &&
        *notify.source == RootProperty) {
        if (const KFbxNode* node = GetConnectedNode(notify)) MirrorMaterialsOf(*node);
    }
    return true;
}

void KFbxLayerContainer::MirrorMaterialsOf(const KFbxNode& node) const {
    for (const auto& layer : layers_) {
        KFbxLayerElementMaterial* element = layer->GetMaterials();
        if (!element) continue;
        element->SetInstance(node.GetSrcCount<KFbxLayerContainer>() - 1);
        // The instance selects which of the owner's nodes the material array looks at. It returns
        // to 0 at the end of each pass, so later reads use the first node again.
        const ScopeExit back_to_first([element] { element->SetInstance(0); });
        // Reading an empty array fills it from the node.
        if (!RefersToNode(*element)) element->GetDirectArray().GetCount();
    }
}

}  // namespace zntkit
