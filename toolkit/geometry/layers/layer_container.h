#pragma once

#include <memory>

#include "toolkit/geometry/layers/inline_first_list.h"
#include "toolkit/geometry/layers/layer.h"
#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

class KFbxNode;

// The base of all geometry: an ordered list of layers, and the owner of every element created for it.
class KFbxLayerContainer : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxLayerContainer)

    using Kind = KFbxLayerElementKind;

    // Copies the attribute's part and the layers.
    KFbxLayerContainer& operator=(const KFbxLayerContainer& other);

    // Layers

    // Appends a layer and answers its index; -1 past limits::kMaxLayerCount.
    int CreateLayer();
    int GetLayerCount() const { return static_cast<int>(layers_.size()); }
    // Null for an index out of range.
    KFbxLayer* GetLayer(int index) const;
    // Creates the layers that are missing up to the index; null when it is negative or past the limit.
    KFbxLayer* GetOrCreateLayer(int index);
    void ClearLayers();
    void CopyLayers(const KFbxLayerContainer& other);

    // The layers that hold an element of a kind or, with `uv`, the UV set of a channel.
    int GetLayerCountOfType(Kind kind, bool uv = false) const;
    // The n-th of them: -1 or null when there are fewer.
    int GetLayerIndexOfType(int n, Kind kind, bool uv = false) const;
    KFbxLayer* GetLayerOfType(int n, Kind kind, bool uv = false) const {
        return GetLayer(GetLayerIndexOfType(n, kind, uv));
    }

    // The textures of one layer's channel. In index reference they are those of the node.

    int GetLayerTextureCount(int layer, Kind channel) const;
    KFbxTexture* GetLayerTexture(int index, int layer, Kind channel) const;
    // The first item of the direct array with that name, or -1.
    int GetLayerTextureIndex(const char* name, int layer, Kind channel) const;
    // The texture's index in the direct array; -1 for a bad layer or channel. Makes the layer and the element
    // exist. A texture that is new to the array also joins the container's scene.
    int GetOrAddLayerTexture(KFbxTexture* texture, int layer, Kind channel);

    // The materials of a node; null stands for the container's own. Without either: 0, -1 or null.

    int GetNodeMaterialCount(const KFbxNode* node = nullptr) const;
    KFbxSurfaceMaterial* GetNodeMaterial(int index, const KFbxNode* node = nullptr) const;
    int GetNodeMaterialIndex(const char* name, const KFbxNode* node = nullptr) const;
    // The material's index; -1 when the node has it already.
    int AddMaterialToNode(KFbxSurfaceMaterial* material, KFbxNode* node = nullptr);

    // Takes the layers' textures along, except normal maps.
    bool SetDocument(KFbxObject* document) override;
    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

protected:
    ~KFbxLayerContainer() override;

private:
    friend class KFbxLayerElement;

    void RegisterLayerElement(KFbxLayerElement* element);
    void UnregisterLayerElement(const KFbxLayerElement* element);
    KFbxLayerElementTexture* FindTextures(int layer, Kind channel) const;
    void MoveTexturesInto(KFbxObject* document) const;
    void MirrorMaterialsOf(const KFbxNode& node) const;

    // Most geometry has one layer with a normal and a material element, which the lists hold without a block.
    InlineFirstList<std::unique_ptr<KFbxLayer>, 1> layers_;
    InlineFirstList<KFbxLayerElement*, 2> elements_;
};

}  // namespace zntkit
