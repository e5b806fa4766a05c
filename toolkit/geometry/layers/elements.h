// The classes of layer elements. Each Create answers an empty element that belongs to `owner` and sits in no
// layer yet; it is unmapped and, textures aside, in direct reference.
#pragma once

#include <span>

#include "toolkit/geometry/layers/element.h"

namespace zntkit {

class KFbxObject;
class KFbxSurfaceMaterial;
class KFbxTexture;

class KFbxLayerElementNormal : public KFbxLayerElementWithArray<KFbxVector4> {
public:
    static KFbxLayerElementNormal* Create(KFbxLayerContainer* owner, TextView name = "");

private:
    KFbxLayerElementNormal() : KFbxLayerElementWithArray(DataType::kNormal) {}
};

// The groups are read as indices, so every element that a file gives has them.
class KFbxLayerElementPolygonGroup : public KFbxLayerElementWithIndexArray<KFbxLayerElementWithArray<int>> {
public:
    static KFbxLayerElementPolygonGroup* Create(KFbxLayerContainer* owner, TextView name = "");

private:
    KFbxLayerElementPolygonGroup() : KFbxLayerElementWithIndexArray(DataType::kPolygonGroup) {}
};

// The readers index UVs nearly always.
class KFbxLayerElementUV : public KFbxLayerElementWithIndexArray<KFbxLayerElementWithArray<KFbxVector2>> {
public:
    static KFbxLayerElementUV* Create(KFbxLayerContainer* owner, TextView name = "");

    // Takes the modes, and those arrays that the other's reference mode uses; not the name.
    KFbxLayerElementUV& operator=(const KFbxLayerElementUV& other);

private:
    KFbxLayerElementUV() : KFbxLayerElementWithIndexArray(DataType::kUV) {}
};

class KFbxLayerElementVertexColor : public KFbxLayerElementWithArray<KFbxColor> {
public:
    static KFbxLayerElementVertexColor* Create(KFbxLayerContainer* owner, TextView name = "");

private:
    KFbxLayerElementVertexColor() : KFbxLayerElementWithArray(DataType::kVertexColor) {}
};

class KFbxLayerElementSmoothing : public KFbxLayerElementWithArray<int> {
public:
    static KFbxLayerElementSmoothing* Create(KFbxLayerContainer* owner, TextView name = "");

private:
    KFbxLayerElementSmoothing() : KFbxLayerElementWithArray(DataType::kSmoothing) {}
};

class KFbxLayerElementVisibility : public KFbxLayerElementWithArray<bool> {
public:
    static KFbxLayerElementVisibility* Create(KFbxLayerContainer* owner, TextView name = "");

private:
    KFbxLayerElementVisibility() : KFbxLayerElementWithArray(DataType::kLayerVisibility) {}
};

// The textures of one channel. Starts in index-to-direct reference.
class KFbxLayerElementTexture
    : public KFbxLayerElementWithIndexArray<KFbxLayerElementWithArray<KFbxTexture*>> {
public:
    using BlendMode = KFbxLayerElementBlendMode;

    static KFbxLayerElementTexture* Create(KFbxLayerContainer* owner, TextView name = "");

    // As for UVs, and the blend mode and alpha too.
    KFbxLayerElementTexture& operator=(const KFbxLayerElementTexture& other);

    BlendMode GetBlendMode() const { return blend_mode_; }
    void SetBlendMode(BlendMode mode) { blend_mode_ = mode; }
    double GetAlpha() const { return alpha_; }
    void SetAlpha(double alpha) { alpha_ = alpha; }

    std::uint32_t MemorySize() const override;

private:
    KFbxLayerElementTexture();
    void CopyFrom(const KFbxLayerElement& other) override;

    BlendMode blend_mode_ = BlendMode::kTranslucent;
    double alpha_ = 1.0;
};

// The direct array mirrors the materials of the owner's node: while it is empty it shows them, and every
// write connects its items to the node, ahead of the node's other materials.
// Every mesh indexes its materials.
class KFbxLayerElementMaterial
    : public KFbxLayerElementWithIndexArray<KFbxLayerElementTemplate<KFbxSurfaceMaterial*>> {
public:
    static KFbxLayerElementMaterial* Create(KFbxLayerContainer* owner, TextView name = "");

    // The instance says which of the nodes that carry the owner is mirrored.
    void SetOwner(KFbxLayerContainer* owner) override { SetOwner(owner, 0); }
    void SetOwner(KFbxLayerContainer* owner, int instance);
    void SetInstance(int instance) { SetOwner(GetOwner(), instance); }

private:
    class LayerElementArrayProxy : public Array {
    public:
        void Mirror(KFbxLayerContainer* owner, int instance) {
            owner_ = owner;
            instance_ = instance;
        }

    private:
        void Refresh() const override;
        void Commit() override;
        std::span<KFbxSurfaceMaterial*> GetStored() const;
        KFbxObject* FindNode() const;

        KFbxLayerContainer* owner_ = nullptr;
        int instance_ = 0;
    };

    KFbxLayerElementMaterial();

    LayerElementArrayProxy direct_array_;
};

// Named columns of values. A column of bool, int, float or double has a data array; others have none. The
// direct array lists the data arrays.
class KFbxLayerElementUserData : public KFbxLayerElementWithArray<void*> {
public:
    static KFbxLayerElementUserData* Create(KFbxLayerContainer* owner, TextView name, int id,
                                            std::span<const KFbxTypeHandle> data_types,
                                            std::span<const KString> data_names);
    // The id, the columns and all items; the name and the modes are a new element's.
    static KFbxLayerElementUserData* Clone(KFbxLayerContainer* owner, const KFbxLayerElementUserData& source);

    using KFbxLayerElement::GetDataType;

    int GetId() const { return id_; }
    int GetDataArrayCount() const;
    // An invalid type, "" and null for an index out of range.
    KFbxTypeHandle GetDataType(int index) const;
    const char* GetDataName(int index) const;
    KFbxLayerElementArray* GetDataArray(int index) const;
    // Also null when the column doesn't hold T.
    template <class T>
    KFbxLayerElementArrayTemplate<T>* GetDataArray(int index) const {
        KFbxLayerElementArray* array = GetDataArray(index);
        if (!array || array->GetValueKind() != LayerItemKind<T>()) return nullptr;
        return static_cast<KFbxLayerElementArrayTemplate<T>*>(array);
    }

    // False when an array refuses the count.
    bool ResizeDataArrays(int count);
    // Drops the columns and the index items.
    void Clear();

    std::uint32_t MemorySize() const override;

private:
    struct Column;

    explicit KFbxLayerElementUserData(int id);
    ~KFbxLayerElementUserData() override;

    void AddColumn(KFbxTypeHandle data_type, TextView name);
    const Column* FindColumn(int index) const;
    bool WriteDirectItems(KFbxStream& stream) const override;
    bool ReadDirectItems(KFbxStream& stream) override;

    int id_;
    std::vector<Column> columns_;
};

}  // namespace zntkit
