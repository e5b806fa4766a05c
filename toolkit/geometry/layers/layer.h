#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/geometry/layers/elements.h"

namespace zntkit {

// One slot for each kind of element, and a texture element and a UV set for each texture channel. A setter
// leaves the element that it replaces to its owner. Getters answer null, and setters do nothing, for a kind
// that has no such slot.
class KFbxLayer {
public:
    using Kind = KFbxLayerElementKind;
    using Textures = KFbxLayerElementTexture;

    explicit KFbxLayer(KFbxLayerContainer* owner) : owner_(owner) {}
    KFbxLayer(const KFbxLayer&) = delete;
    ~KFbxLayer() { Clear(); }

    // Replaces the elements by unnamed copies of the other's.
    KFbxLayer& operator=(const KFbxLayer& other);
    // Empties the slots and destroys their elements, except those that another layer still holds.
    void Clear();

    KFbxLayerElementNormal* GetNormals() const { return Get<KFbxLayerElementNormal>(Kind::kNormal); }
    KFbxLayerElementMaterial* GetMaterials() const { return Get<KFbxLayerElementMaterial>(Kind::kMaterial); }
    KFbxLayerElementPolygonGroup* GetPolygonGroups() const {
        return Get<KFbxLayerElementPolygonGroup>(Kind::kPolygonGroup);
    }
    KFbxLayerElementVertexColor* GetVertexColors() const {
        return Get<KFbxLayerElementVertexColor>(Kind::kVertexColor);
    }
    KFbxLayerElementSmoothing* GetSmoothing() const {
        return Get<KFbxLayerElementSmoothing>(Kind::kSmoothing);
    }
    KFbxLayerElementUserData* GetUserData() const { return Get<KFbxLayerElementUserData>(Kind::kUserData); }
    KFbxLayerElementVisibility* GetVisibility() const {
        return Get<KFbxLayerElementVisibility>(Kind::kVisibility);
    }

    void SetNormals(KFbxLayerElementNormal* element) { Store(Kind::kNormal, false, element); }
    void SetMaterials(KFbxLayerElementMaterial* element) { Store(Kind::kMaterial, false, element); }
    void SetPolygonGroups(KFbxLayerElementPolygonGroup* element) {
        Store(Kind::kPolygonGroup, false, element);
    }
    void SetVertexColors(KFbxLayerElementVertexColor* element) { Store(Kind::kVertexColor, false, element); }
    void SetSmoothing(KFbxLayerElementSmoothing* element) { Store(Kind::kSmoothing, false, element); }
    void SetUserData(KFbxLayerElementUserData* element) { Store(Kind::kUserData, false, element); }
    void SetVisibility(KFbxLayerElementVisibility* element) { Store(Kind::kVisibility, false, element); }

    // The UV set of a texture channel; kUV is no channel. The getter reads kUndefined as the diffuse one.
    KFbxLayerElementUV* GetUVs(Kind channel = Kind::kDiffuseTextures) const;
    void SetUVs(KFbxLayerElementUV* element, Kind channel = Kind::kDiffuseTextures);
    // The channels that have a UV set, in slot order.
    KBaseArray<Kind> GetUVChannelTypes() const;

    // A texture element that is stored takes on the data type of its channel.
    Textures* GetTextures(Kind channel) const;
    void SetTextures(Kind channel, Textures* element);

    Textures* GetEmissiveTextures() const { return GetTextures(Kind::kEmissiveTextures); }
    Textures* GetEmissiveFactorTextures() const { return GetTextures(Kind::kEmissiveFactorTextures); }
    Textures* GetAmbientTextures() const { return GetTextures(Kind::kAmbientTextures); }
    Textures* GetAmbientFactorTextures() const { return GetTextures(Kind::kAmbientFactorTextures); }
    Textures* GetDiffuseTextures() const { return GetTextures(Kind::kDiffuseTextures); }
    Textures* GetDiffuseFactorTextures() const { return GetTextures(Kind::kDiffuseFactorTextures); }
    Textures* GetSpecularTextures() const { return GetTextures(Kind::kSpecularTextures); }
    Textures* GetSpecularFactorTextures() const { return GetTextures(Kind::kSpecularFactorTextures); }
    Textures* GetShininessTextures() const { return GetTextures(Kind::kShininessTextures); }
    Textures* GetNormalMapTextures() const { return GetTextures(Kind::kNormalMapTextures); }
    Textures* GetBumpTextures() const { return GetTextures(Kind::kBumpTextures); }
    Textures* GetTransparentTextures() const { return GetTextures(Kind::kTransparentTextures); }
    Textures* GetTransparencyFactorTextures() const { return GetTextures(Kind::kTransparencyFactorTextures); }
    Textures* GetReflectionTextures() const { return GetTextures(Kind::kReflectionTextures); }
    Textures* GetReflectionFactorTextures() const { return GetTextures(Kind::kReflectionFactorTextures); }

    void SetEmissiveTextures(Textures* element) { SetTextures(Kind::kEmissiveTextures, element); }
    void SetEmissiveFactorTextures(Textures* element) { SetTextures(Kind::kEmissiveFactorTextures, element); }
    void SetAmbientTextures(Textures* element) { SetTextures(Kind::kAmbientTextures, element); }
    void SetAmbientFactorTextures(Textures* element) { SetTextures(Kind::kAmbientFactorTextures, element); }
    void SetDiffuseTextures(Textures* element) { SetTextures(Kind::kDiffuseTextures, element); }
    void SetDiffuseFactorTextures(Textures* element) { SetTextures(Kind::kDiffuseFactorTextures, element); }
    void SetSpecularTextures(Textures* element) { SetTextures(Kind::kSpecularTextures, element); }
    void SetSpecularFactorTextures(Textures* element) { SetTextures(Kind::kSpecularFactorTextures, element); }
    void SetShininessTextures(Textures* element) { SetTextures(Kind::kShininessTextures, element); }
    void SetNormalMapTextures(Textures* element) { SetTextures(Kind::kNormalMapTextures, element); }
    void SetBumpTextures(Textures* element) { SetTextures(Kind::kBumpTextures, element); }
    void SetTransparentTextures(Textures* element) { SetTextures(Kind::kTransparentTextures, element); }
    void SetTransparencyFactorTextures(Textures* element) {
        SetTextures(Kind::kTransparencyFactorTextures, element);
    }
    void SetReflectionTextures(Textures* element) { SetTextures(Kind::kReflectionTextures, element); }
    void SetReflectionFactorTextures(Textures* element) {
        SetTextures(Kind::kReflectionFactorTextures, element);
    }

    // For a texture channel `uv` chooses the UV set; other kinds ignore it.
    KFbxLayerElement* GetLayerElementOfType(Kind kind, bool uv = false) const;
    // Stores a new, unnamed element and answers it. User data can't be made without its columns, so the
    // present element is answered; the diffuse UV set is made as kUV only.
    KFbxLayerElement* CreateLayerElementOfType(Kind kind, bool uv = false);

    std::uint32_t MemorySize() const;
    // User data is read only into an element that is already there, and skipped otherwise.
    bool ContentWriteTo(KFbxStream& stream) const;
    bool ContentReadFrom(KFbxStream& stream);

private:
    friend class KFbxLayerElement;

    // Kinds below the emissive channel take one slot each, the channels from there on two.
    static constexpr int kFirstRareKind = static_cast<int>(Kind::kEmissiveTextures);
    static constexpr std::size_t kCommonSlotCount = kFirstRareKind - 1;
    static constexpr std::size_t kRareSlotCount = 2 * (kLayerElementKindCount - kFirstRareKind);

    template <class Element>
    Element* Get(Kind kind) const {
        return static_cast<Element*>(GetLayerElementOfType(kind));
    }
    static std::optional<std::size_t> SlotOf(Kind kind, bool uv);
    // Null for a slot of the rarer channels while they have none.
    KFbxLayerElement* const* FindSlot(std::size_t slot) const;
    KFbxLayerElement*& MakeSlot(std::size_t slot);
    template <class Visit>
    void ForEachSlot(Visit visit);
    void Store(Kind kind, bool uv, KFbxLayerElement* element);
    void Vacate(KFbxLayerElement*& slot);
    void Forget(const KFbxLayerElement* element);
    void CopyElement(const KFbxLayer& other, Kind kind, bool uv);
    bool ReadElement(KFbxStream& stream, Kind kind, bool uv);

    KFbxLayerContainer* owner_;
    std::array<KFbxLayerElement*, kCommonSlotCount> common_slots_{};
    // Made when one of the rarer texture channels is first stored; most layers never use one.
    std::unique_ptr<std::array<KFbxLayerElement*, kRareSlotCount>> rare_slots_;
};

}  // namespace zntkit
