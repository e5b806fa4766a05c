/*
 * Turns an element kind plus a UV flag into one slot of a layer, and builds lookup, storing,
 * copying, the memory estimate and the stream content on that mapping. Setters and creation end in
 * Store, which keeps two sides in step: the slot points at the element, and the element's holders_
 * names the layer. Clear reads holders_ to decide whether an element may be destroyed. Elements
 * are created for the layer's owner, so replacing one in a slot does not destroy it.
 */
#include "toolkit/geometry/layers/layer.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "toolkit/core/scope_exit.h"
#include "toolkit/geometry/layers/content_io.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;

// In the order of kTextureChannels.
constexpr DataType kChannelDataTypes[kTextureChannels.size()] = {
    DataType::kEmissive,           DataType::kEmissiveFactor, DataType::kAmbient,
    DataType::kAmbientFactor,      DataType::kDiffuse,        DataType::kDiffuseFactor,
    DataType::kSpecular,           DataType::kSpecularFactor, DataType::kShininess,
    DataType::kNormalMap,          DataType::kBump,           DataType::kTransparent,
    DataType::kTransparencyFactor, DataType::kReflection,     DataType::kReflectionFactor,
};

// The channel must be in kTextureChannels, or the index lands one past the table; SetTextures
// tests this first. The channel at index 9, for example, gives DataType::kNormalMap.
DataType DataTypeOfChannel(Kind channel) {
    const auto found = std::find(kTextureChannels.begin(), kTextureChannels.end(), channel);
    return kChannelDataTypes[found - kTextureChannels.begin()];
}

KFbxLayerElement* CreateElement(KFbxLayerContainer* owner, Kind kind, bool uv) {
    switch (kind) {
        case Kind::kNormal: return KFbxLayerElementNormal::Create(owner);
        case Kind::kMaterial: return KFbxLayerElementMaterial::Create(owner);
        case Kind::kPolygonGroup: return KFbxLayerElementPolygonGroup::Create(owner);
        case Kind::kUV: return KFbxLayerElementUV::Create(owner);
        case Kind::kVertexColor: return KFbxLayerElementVertexColor::Create(owner);
        case Kind::kSmoothing: return KFbxLayerElementSmoothing::Create(owner);
        case Kind::kVisibility: return KFbxLayerElementVisibility::Create(owner);
        default: break;
    }
    // Null makes CreateLayerElementOfType store nothing. The diffuse UV set is refused because it
    // lives in the slot of kUV and is made under that kind.
    if (!IsTextureChannel(kind)) return nullptr;
    if (!uv) return KFbxLayerElementTexture::Create(owner);
    return kind == Kind::kDiffuseTextures ? nullptr : KFbxLayerElementUV::Create(owner);
}

// Calls visit(kind, uv) for the entries of a layer's content, in order, until one answers false.
template <class Visit>
bool VisitContentEntries(Visit visit) {
    // Writing and reading both use this walk, so its order and its second entries are the stream
    // layout. Changing either makes content that is already stored unreadable.
    for (int code = 1; code < kLayerElementKindCount; ++code) {
        const auto kind = static_cast<Kind>(code);
        const bool has_second_entry = kind == Kind::kPolygonGroup || kind > Kind::kEmissiveTextures;
        if (!visit(kind, false) || (has_second_entry && !visit(kind, true))) return false;
    }
    return true;
}

}  // namespace

// The diffuse UV set and kUV share one slot. Common kinds use code - 1; from kFirstRareKind on,
// textures and UV set lie side by side. The channel one above kFirstRareKind gets kCommonSlotCount
// + 2 for its textures and kCommonSlotCount + 3 for its UV set.
std::optional<std::size_t> KFbxLayer::SlotOf(Kind kind, bool uv) {
    const int code = static_cast<int>(kind == Kind::kDiffuseTextures && uv ? Kind::kUV : kind);
    if (code < 1 || code >= kLayerElementKindCount) return std::nullopt;
    if (code < kFirstRareKind) return static_cast<std::size_t>(code - 1);
    return kCommonSlotCount + static_cast<std::size_t>(2 * (code - kFirstRareKind) + uv);
}

KFbxLayerElement* const* KFbxLayer::FindSlot(std::size_t slot) const {
    if (slot < kCommonSlotCount) return &common_slots_[slot];
    return rare_slots_ ? &(*rare_slots_)[slot - kCommonSlotCount] : nullptr;
}

KFbxLayerElement*& KFbxLayer::MakeSlot(std::size_t slot) {
    if (slot < kCommonSlotCount) return common_slots_[slot];
    // make_unique value-initializes the array, so the other rare slots start as null.
    if (!rare_slots_) rare_slots_ = std::make_unique<std::array<KFbxLayerElement*, kRareSlotCount>>();
    return (*rare_slots_)[slot - kCommonSlotCount];
}

template <class Visit>
void KFbxLayer::ForEachSlot(Visit visit) {
    for (KFbxLayerElement*& slot : common_slots_)
        visit(slot);
    if (!rare_slots_) return;
    for (KFbxLayerElement*& slot : *rare_slots_)
        visit(slot);
}

KFbxLayerElement* KFbxLayer::GetLayerElementOfType(Kind kind, bool uv) const {
    const std::optional<std::size_t> slot = SlotOf(kind, uv);
    KFbxLayerElement* const* place = slot ? FindSlot(*slot) : nullptr;
    return place ? *place : nullptr;
}

// The kind must have a slot, since the result of SlotOf is dereferenced unchecked. Callers pass a
// fixed kind, a tested channel or a kind for which an element was just created.
void KFbxLayer::Store(Kind kind, bool uv, KFbxLayerElement* element) {
    // Storing the same element again must not add another holder entry. Null for an empty slot
    // also ends here, before MakeSlot would allocate the rare block for nothing.
    if (element == GetLayerElementOfType(kind, uv)) return;
    KFbxLayerElement*& slot = MakeSlot(*SlotOf(kind, uv));
    if (element) element->holders_.Add(this);
    Vacate(slot);
    slot = element;
}

void KFbxLayer::Vacate(KFbxLayerElement*& slot) {
    if (!slot) return;
    std::exchange(slot, nullptr)->holders_.RemoveOne(this);
}

// Only nulls the pointers, in every slot that has the element; unlike Vacate it leaves holders_
// alone.
void KFbxLayer::Forget(const KFbxLayerElement* element) {
    ForEachSlot([element](KFbxLayerElement*& slot) {
        if (slot == element) slot = nullptr;
    });
}

void KFbxLayer::Clear() {
    ForEachSlot([this](KFbxLayerElement*& slot) {
        // Vacate nulls the slot, so the pointer is saved first. The holder entry has to go before
        // the test, or this layer itself would keep the element alive.
        KFbxLayerElement* element = slot;
        Vacate(slot);
        if (element && element->holders_.empty()) element->Destroy();
    });
}

KFbxLayerElementUV* KFbxLayer::GetUVs(Kind channel) const {
    // SlotOf then leads the diffuse channel to the slot of kUV, so the default call answers the
    // same element as GetLayerElementOfType(kUV).
    if (channel == Kind::kUndefined) channel = Kind::kDiffuseTextures;
    if (!IsTextureChannel(channel)) return nullptr;
    return static_cast<KFbxLayerElementUV*>(GetLayerElementOfType(channel, true));
}

void KFbxLayer::SetUVs(KFbxLayerElementUV* element, Kind channel) {
    if (IsTextureChannel(channel)) Store(channel, true, element);
}

KBaseArray<Kind> KFbxLayer::GetUVChannelTypes() const {
    KBaseArray<Kind> channels;
    for (const Kind channel : kTextureChannels) {
        if (GetUVs(channel)) channels.Append(channel);
    }
    return channels;
}

KFbxLayer::Textures* KFbxLayer::GetTextures(Kind channel) const {
    return IsTextureChannel(channel) ? Get<Textures>(channel) : nullptr;
}

void KFbxLayer::SetTextures(Kind channel, Textures* element) {
    if (!IsTextureChannel(channel)) return;
    Store(channel, false, element);
    // The element has a single data type, so one that is stored in two channels keeps that of the
    // later call.
    if (element) element->data_type_ = DataTypeOfChannel(channel);
}

KFbxLayerElement* KFbxLayer::CreateLayerElementOfType(Kind kind, bool uv) {
    if (kind == Kind::kUserData) return GetUserData();
    KFbxLayerElement* element = CreateElement(owner_, kind, uv);
    if (element) Store(kind, uv, element);
    return element;
}

KFbxLayer& KFbxLayer::operator=(const KFbxLayer& other) {
    // Clear would otherwise destroy the elements that are about to be copied.
    if (&other == this) return *this;
    Clear();
    for (int code = 1; code < kLayerElementKindCount; ++code) {
        CopyElement(other, static_cast<Kind>(code), false);
        // Only the rarer channels have a UV slot of their own; the diffuse UV set is copied when
        // the loop reaches kUV.
        if (code >= kFirstRareKind) CopyElement(other, static_cast<Kind>(code), true);
    }
    return *this;
}

void KFbxLayer::CopyElement(const KFbxLayer& other, Kind kind, bool uv) {
    const KFbxLayerElement* source = other.GetLayerElementOfType(kind, uv);
    if (!source) return;
    // A filled source slot means that the kind can be created, so the result is used without a
    // null test. The copy belongs to this layer's owner, not to the source's.
    if (kind != Kind::kUserData) return CreateLayerElementOfType(kind, uv)->CopyFrom(*source);

    KFbxLayerElementUserData* clone = KFbxLayerElementUserData::Clone(owner_, *other.GetUserData());
    clone->SetMappingMode(source->GetMappingMode());
    clone->SetReferenceMode(source->GetReferenceMode());
    SetUserData(clone);
}

// An estimate that has always left out the normals and counted an element once for each way to reach it.
std::uint32_t KFbxLayer::MemorySize() const {
    const std::size_t rare_bytes = rare_slots_ ? sizeof(*rare_slots_) : 0;
    auto size = static_cast<std::uint32_t>(sizeof(KFbxLayer) + rare_bytes);
    for (int code = static_cast<int>(Kind::kMaterial); code < kLayerElementKindCount; ++code) {
        // Kinds with one slot ignore uv and count twice. A UV set in the kUV slot counts three
        // times: twice as kUV and once as the diffuse channel's.
        for (const bool uv : {false, true}) {
            const KFbxLayerElement* element = GetLayerElementOfType(static_cast<Kind>(code), uv);
            if (element) size += element->MemorySize();
        }
    }
    return size;
}

bool KFbxLayer::ContentWriteTo(KFbxStream& stream) const {
    return VisitContentEntries([&](Kind kind, bool uv) {
        const KFbxLayerElement* element = GetLayerElementOfType(kind, uv);
        const std::uint8_t present = element ? 1 : 0;
        // An empty slot writes its kind and a 0 with nothing after them. The first failed write
        // ends the walk.
        return content::WriteValue(stream, kind) && content::WriteValue(stream, present) &&
               (!element || element->ContentWriteTo(stream));
    });
}

bool KFbxLayer::ContentReadFrom(KFbxStream& stream) {
    return VisitContentEntries([&](Kind kind, bool uv) {
        Kind stored_kind = Kind::kUndefined;
        std::uint8_t present = 0;
        if (!content::ReadValue(stream, stored_kind) || !content::ReadValue(stream, present)) return false;
        // An entry marked absent has no content to read and leaves an element that the layer
        // already holds in place.
        return stored_kind != kind || present != 1 || ReadElement(stream, kind, uv);
    });
}

bool KFbxLayer::ReadElement(KFbxStream& stream, Kind kind, bool uv) {
    KFbxLayerElement* element = GetLayerElementOfType(kind, uv);
    if (!element) element = CreateLayerElementOfType(kind, uv);
    if (element) return element->ContentReadFrom(stream);

    // User data without an element to receive it is read into a throwaway one, which moves the
    // stream on to the next entry. The scope exit destroys it whether or not the read succeeds.
    KFbxLayerElementUserData* skipped = KFbxLayerElementUserData::Create(nullptr, "", 0, {}, {});
    const ScopeExit destroy([skipped] { skipped->Destroy(); });
    return skipped->ContentReadFrom(stream);
}

}  // namespace zntkit
