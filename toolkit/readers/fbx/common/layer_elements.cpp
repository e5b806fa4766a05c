/*
 * Builds a geometry's layers in two passes. ReadLayers first goes through the "Layer" fields,
 * creates the layers, and collects for each slot which element positions each layer asks for.
 * FillSlot then reads the elements of one requested slot, in file order, and puts one into each
 * asking layer. The requests refer to elements by position, so a slot's whole list must be read
 * before anything is placed. A layer element belongs to one layer here: the first layer to ask
 * gets the element itself, and later ones get it by reading the same field again.
 */
#include "toolkit/readers/fbx/common/layer_elements.h"

#include <algorithm>
#include <map>

#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/layers/elements.h"
#include "toolkit/geometry/layers/layer.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx {
namespace {

using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

// Elements below this version keep the name they were created with.
constexpr int kFirstVersionWithName = 101;
// Below this version "Smoothing" holds flags; from it on, integers.
constexpr int kFirstVersionWithSmoothingGroups = 102;

// One slot of a layer: an element of a kind or, with `uv`, the UV set of a texture channel.
struct Slot {
    Kind kind;
    // A UV set shares its `kind` with the texture channel it serves, so code that switches on
    // `kind` has to test `uv` first.
    bool uv = false;

    const char* FieldName() const { return GetLayerElementNodeName(kind, uv); }
    // Orders by kind and then by `uv`, which lets a slot be a map key and puts a channel's
    // textures before its UV set.
    auto operator<=>(const Slot&) const = default;
};

// The slots that every dialect reads. Of the texture channels, only diffuse is among them.
constexpr Slot kEarlySlots[] = {{Kind::kMaterial},        {Kind::kNormal},
                                {Kind::kVertexColor},     {Kind::kPolygonGroup},
                                {Kind::kDiffuseTextures}, {Kind::kDiffuseTextures, true}};
// Slots for dialects that set reads_later_layer_elements; the remaining texture channels are added
// to these in FindSlot.
constexpr Slot kLaterSlots[] = {{Kind::kSmoothing}, {Kind::kUserData}, {Kind::kVisibility}};

// Turns the "Type" of a layer entry into a slot by comparing it with each slot's field name. A
// type that the dialect doesn't read gives nothing, and ReadLayers then drops the entry.
std::optional<Slot> FindSlot(const Dialect& dialect, std::string_view field_name) {
    for (const Slot slot : kEarlySlots) {
        if (slot.FieldName() == field_name) return slot;
    }
    if (!dialect.geometry.reads_later_layer_elements) return std::nullopt;
    for (const Slot slot : kLaterSlots) {
        if (slot.FieldName() == field_name) return slot;
    }
    // Each channel has two field names, one for its textures and one for its UV set, so both are
    // tried.
    for (const Kind channel : kTextureChannels) {
        for (const Slot slot : {Slot{channel, false}, Slot{channel, true}}) {
            if (slot.FieldName() == field_name) return slot;
        }
    }
    return std::nullopt;
}

// Reads the name and the modes, and answers the element's version.
int ReadFrame(ReadContext& context, KFbxLayerElement& element) {
    KFbx& file = context.file;
    const int version = file.FieldReadNamedInt("Version");
    if (version >= kFirstVersionWithName)
        element.SetName(KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("Name")));
    const MappingMode mapping = ParseMappingMode(file.FieldReadNamedString("MappingInformationType"));
    // Mapping by edge counts as known only in dialects that read the later elements. Elsewhere
    // such an element is kept, but with the mapping mode kNone.
    const bool known = mapping != MappingMode::kByEdge || context.dialect.geometry.reads_later_layer_elements;
    element.SetMappingMode(known ? mapping : MappingMode::kNone);
    element.SetReferenceMode(ParseReferenceMode(file.FieldReadNamedString("ReferenceInformationType")));
    return version;
}

// Relies on the reference mode that ReadFrame has set. In any other mode the index array is left
// as it is, even if the field is there.
void ReadIndicesToDirect(ReadContext& context, std::string_view name, KFbxLayerElement& element) {
    if (element.GetReferenceMode() == ReferenceMode::kIndexToDirect)
        ReadNamedItems(context, name, element.GetIndexArray());
}

// Materials fill only the index array, whatever the reference mode says.
void ReadData(ReadContext& context, KFbxLayerElementMaterial& element, int /*version*/) {
    ReadNamedItems(context, "Materials", element.GetIndexArray());
}

void ReadData(ReadContext& context, KFbxLayerElementNormal& element, int /*version*/) {
    ReadNamedItems(context, "Normals", element.GetDirectArray());
    // Unlike ReadIndicesToDirect, this takes the indices in every mode but kDirect, and only in
    // dialects that read the later elements.
    if (context.dialect.geometry.reads_later_layer_elements &&
        element.GetReferenceMode() != ReferenceMode::kDirect) {
        ReadNamedItems(context, "NormalsIndex", element.GetIndexArray());
    }
}

void ReadData(ReadContext& context, KFbxLayerElementVertexColor& element, int /*version*/) {
    ReadNamedItems(context, "Colors", element.GetDirectArray());
    ReadIndicesToDirect(context, "ColorIndex", element);
}

void ReadData(ReadContext& context, KFbxLayerElementPolygonGroup& element, int /*version*/) {
    ReadNamedItems(context, "PolygonGroup", element.GetIndexArray());
}

void ReadData(ReadContext& context, KFbxLayerElementTexture& element, int /*version*/) {
    element.SetBlendMode(ParseBlendMode(context.file.FieldReadNamedString("BlendMode")));
    // Values outside the range are pulled to its ends: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    element.SetAlpha(std::clamp(context.file.FieldReadNamedDouble("TextureAlpha"), 0.0, 1.0));
    if (element.GetReferenceMode() != ReferenceMode::kDirect)
        ReadNamedItems(context, "TextureId", element.GetIndexArray());
}

void ReadData(ReadContext& context, KFbxLayerElementUV& element, int /*version*/) {
    ReadNamedItems(context, "UV", element.GetDirectArray());
    ReadIndicesToDirect(context, "UVIndex", element);
}

void ReadData(ReadContext& context, KFbxLayerElementSmoothing& element, int version) {
    // Overrides the mode that ReadFrame took from the file, because only the direct array is
    // filled here.
    element.SetReferenceMode(ReferenceMode::kDirect);
    if (version >= kFirstVersionWithSmoothingGroups) {
        ReadNamedItems(context, "Smoothing", element.GetDirectArray());
    } else if (KFbxLayerElementArrayTemplate<bool> flags; ReadNamedItems(context, "Smoothing", flags)) {
        // The old flags become integers, so true, false, true is stored as 1, 0, 1 and users of
        // the element see one item type for all versions.
        element.GetDirectArray().Assign(HookVector<int>(flags.GetItems().begin(), flags.GetItems().end()));
    }
}

void ReadData(ReadContext& context, KFbxLayerElementVisibility& element, int /*version*/) {
    ReadNamedItems(context, "Visibility", element.GetDirectArray());
}

// Creates the element under its owner and fills it from the selected field. A field without a
// block still gives an element, an empty one, so that the positions of those after it don't shift.
template <class Element>
Element* ReadElement(ReadContext& context, KFbxGeometry& owner) {
    Element* const element = Element::Create(&owner);
    // ReadFrame is an argument, so it has finished before ReadData starts. ReadData depends on
    // that, since it looks at the reference mode.
    if (const BlockScope block{context.file}) ReadData(context, *element, ReadFrame(context, *element));
    return element;
}

// Tries the item types in turn and stops at the first whose array exists and could be read. A null
// array, for a type that isn't the column's, is passed over.
template <class... Items>
void ReadColumn(ReadContext& context, KFbxLayerElementUserData& element, int column) {
    const auto read = [&](auto* array) { return array && ReadNamedItems(context, "UserData", *array); };
    (read(element.GetDataArray<Items>(column)) || ...);
}

// Visits each "UserDataArray" field that has a block, with that block open. ReadUserData runs it
// twice; both runs skip the same fields, so the column numbers of the second match the types and
// names of the first.
template <class Visit>
void ForEachColumn(KFbx& file, Visit visit) {
    for (int i = 0; const FieldScope field{file, "UserDataArray", i}; ++i) {
        if (const BlockScope block{file}) visit();
    }
}

// Null when a column holds anything but numbers or flags.
KFbxLayerElementUserData* ReadUserData(ReadContext& context, KFbxGeometry& owner) {
    KFbx& file = context.file;
    std::vector<KString> names;
    std::vector<KFbxTypeHandle> types;
    ForEachColumn(file, [&] {
        names.emplace_back(file.FieldReadNamedString("UserDataName"));
        types.push_back(context.manager.FindDataTypeByName(file.FieldReadNamedString("UserDataType")));
    });
    // Checked before the element is created, so a column type that can't be kept leaves nothing
    // behind to destroy.
    for (const KFbxTypeHandle type : types) {
        if (type.GetType() < eValueBool || type.GetType() > eValueDouble) return nullptr;
    }

    // The element needs the types and names of all its columns at creation, which is why the first
    // run gathers them and a second one reads the data.
    auto* const element =
        KFbxLayerElementUserData::Create(&owner, "", file.FieldReadNamedInt("UserDataId"), types, names);
    ReadFrame(context, *element);
    int column = 0;
    int longest = 0;
    ForEachColumn(file, [&] {
        ReadColumn<bool, int, float, double>(context, *element, column);
        longest = std::max(longest, element->GetDataArray(column++)->GetCount());
    });
    // Brings all columns to the length of the longest: with 3 and 5 items read, both end up with
    // 5.
    element->ResizeDataArrays(longest);
    ReadIndicesToDirect(context, "UserDataIndex", *element);
    return element;
}

// The element of the selected field. One that doesn't count among those of its name gives nothing; one that
// counts but can't be placed gives null.
std::optional<KFbxLayerElement*> ReadElementFor(ReadContext& context, KFbxGeometry& owner, Slot slot) {
    if (slot.uv) return ReadElement<KFbxLayerElementUV>(context, owner);
    switch (slot.kind) {
        case Kind::kMaterial: return ReadElement<KFbxLayerElementMaterial>(context, owner);
        case Kind::kNormal: return ReadElement<KFbxLayerElementNormal>(context, owner);
        case Kind::kVertexColor: return ReadElement<KFbxLayerElementVertexColor>(context, owner);
        case Kind::kPolygonGroup: return ReadElement<KFbxLayerElementPolygonGroup>(context, owner);
        case Kind::kSmoothing: return ReadElement<KFbxLayerElementSmoothing>(context, owner);
        case Kind::kVisibility: return ReadElement<KFbxLayerElementVisibility>(context, owner);
        case Kind::kUserData: {
            // Other kinds open their block in ReadElement. Here a missing block gives null, which
            // keeps the element's position but can never be placed.
            const BlockScope block{context.file};
            if (!block) return nullptr;
            if (KFbxLayerElement* element = ReadUserData(context, owner)) return element;
            return std::nullopt;
        }
        default: {
            KFbxLayerElement* const textures = ReadElement<KFbxLayerElementTexture>(context, owner);
            // An empty texture element counts only where the dialect says so. Otherwise it is
            // destroyed and gives nothing, so the next field of that name takes its position.
            if (context.dialect.geometry.keeps_textures_without_ids ||
                textures->GetIndexArray().GetCount() > 0)
                return textures;
            textures->Destroy();
            return std::nullopt;
        }
    }
}

// The casts are unchecked: the element must have been made for this same slot, as ReadElementFor
// and PlaceUniformElement do. Null is also passed on to the layer.
void Place(KFbxLayer& layer, Slot slot, KFbxLayerElement* element) {
    if (slot.uv) return layer.SetUVs(static_cast<KFbxLayerElementUV*>(element), slot.kind);
    switch (slot.kind) {
        case Kind::kMaterial: return layer.SetMaterials(static_cast<KFbxLayerElementMaterial*>(element));
        case Kind::kNormal: return layer.SetNormals(static_cast<KFbxLayerElementNormal*>(element));
        case Kind::kVertexColor:
            return layer.SetVertexColors(static_cast<KFbxLayerElementVertexColor*>(element));
        case Kind::kPolygonGroup:
            return layer.SetPolygonGroups(static_cast<KFbxLayerElementPolygonGroup*>(element));
        case Kind::kSmoothing: return layer.SetSmoothing(static_cast<KFbxLayerElementSmoothing*>(element));
        case Kind::kVisibility: return layer.SetVisibility(static_cast<KFbxLayerElementVisibility*>(element));
        case Kind::kUserData: return layer.SetUserData(static_cast<KFbxLayerElementUserData*>(element));
        default: return layer.SetTextures(slot.kind, static_cast<KFbxLayerElementTexture*>(element));
    }
}

// A layer may name materials or textures that the file doesn't list: the whole geometry then has the first.
void PlaceUniformElement(KFbxLayer& layer, Slot slot) {
    if (slot.uv || (slot.kind != Kind::kMaterial && !IsTextureChannel(slot.kind))) return;
    KFbxLayerElement* const element = layer.CreateLayerElementOfType(slot.kind);
    element->SetMappingMode(MappingMode::kAllSame);
    element->SetReferenceMode(ReferenceMode::kDirect);
    Place(layer, slot, element);
}

// What the "Layer" fields ask of one slot: for each layer, the positions of the elements that it names.
using Requests = std::map<int, std::vector<int>>;

// Makes sure that the layer exists. Where gaps aren't allowed, a call adds at most one layer, so
// with one layer present index 1 is reached, while index 3 isn't and its entry is dropped.
bool ReachLayer(const Dialect& dialect, KFbxGeometry& geometry, int index) {
    if (dialect.geometry.layers_may_leave_gaps) return geometry.GetOrCreateLayer(index) != nullptr;
    if (!geometry.GetLayer(index)) geometry.CreateLayer();
    return geometry.GetLayer(index) != nullptr;
}

std::map<Slot, Requests> ReadLayers(ReadContext& context, KFbxGeometry& geometry) {
    KFbx& file = context.file;
    std::map<Slot, Requests> requests;
    while (const FieldScope layer{file, "Layer"}) {
        const int index = file.FieldReadInt();
        const BlockScope entries{file};
        if (!entries) continue;
        while (const FieldScope entry{file, "LayerElement"}) {
            const BlockScope block{file};
            // A request is stored only once its layer exists, and FillSlot dereferences the layer
            // without a check because of that.
            if (!block || !ReachLayer(context.dialect, geometry, index)) continue;
            if (const auto slot = FindSlot(context.dialect, file.FieldReadNamedString("Type"))) {
                requests[*slot][index].push_back(file.FieldReadNamedInt("TypedIndex"));
            }
        }
    }
    return requests;
}

void FillSlot(ReadContext& context, KFbxGeometry& geometry, Slot slot, const Requests& requests) {
    struct Listed {
        KFbxLayerElement* element;
        // Which field of that name the element came from. It differs from the position in `list`
        // when earlier fields gave nothing: if the second of three is dropped, position 1 is
        // occurrence 2.
        int occurrence;
        bool placed = false;
    };
    std::vector<Listed> list;
    for (int i = 0; const FieldScope field{context.file, slot.FieldName(), i}; ++i) {
        if (const auto element = ReadElementFor(context, geometry, slot)) list.push_back({*element, i});
    }

    // The map goes through the layers by rising index, so the lowest layer that names an element
    // gets the original.
    for (const auto& [index, positions] : requests) {
        KFbxLayer& layer = *geometry.GetLayer(index);
        // The last usable request wins. With two good elements and the positions 0, 1, 5, the 5 is
        // out of range and 1 is taken. An out-of-range position 0 means that the list is empty,
        // and it is accepted to reach PlaceUniformElement.
        const auto last = std::find_if(positions.rbegin(), positions.rend(), [&](int position) {
            return IsValidIndex(position, list.size()) ? list[position].element != nullptr : position == 0;
        });
        if (last == positions.rend()) continue;
        if (list.empty()) {
            PlaceUniformElement(layer, slot);
        } else if (Listed& listed = list[*last]; !std::exchange(listed.placed, true)) {
            Place(layer, slot, listed.element);
        } else if (!context.AllowCopiedBytes(EstimateCopyBytes(*listed.element))) {
            // Any number of layers can name one element, and each then reads a copy of it.
            return;
        } else if (const FieldScope again{context.file, slot.FieldName(), listed.occurrence}) {
            // The field is selected by its occurrence and read afresh, giving the layer an element
            // of its own. Should that reading give nothing, the layer is handed null.
            Place(layer, slot, ReadElementFor(context, geometry, slot).value_or(nullptr));
        }
    }
}

}  // namespace

// Only slots that some layer asked for are filled; elements that no layer names by type aren't
// read at all.
void ReadLayerElements(ReadContext& context, KFbxGeometry& geometry) {
    for (const auto& [slot, requests] : ReadLayers(context, geometry)) {
        FillSlot(context, geometry, slot, requests);
    }
}

}  // namespace zntkit::fbx
