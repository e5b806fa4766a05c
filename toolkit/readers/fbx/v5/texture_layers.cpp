/*
 * Builds the texture and UV layers of a geometry from the fields of old files. Newer blocks
 * describe one layer each, with codes for the mapping; models without them keep the first layer's
 * data in separate fields that use words. Texture ids are positions in the model's texture list,
 * and are translated or completed so that they match the list of the layer element. The model's
 * textures therefore have to be read before any of this. Lists that are shorter than the geometry
 * needs are padded within a limit for the whole file.
 */
#include "toolkit/readers/fbx/v5/texture_layers.h"

#include <algorithm>
#include <numeric>

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx5 {
namespace {

using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

// Stands in the index array for an item whose id names no texture of the model.
constexpr int kNoTexture = -1;

// The codes of "TextureMode" and "UVMode" in a "LayerTextureInfo".
enum class LayerMode {
    // The numbers are those stored in the file, so they can't be renumbered. A code that isn't
    // listed, such as 5, matches none of the branches below.
    kNone = 0,
    kAllSame = 2,
    kByControlPoint = 3,
    kIndexedByControlPoint = 4,
    kByPolygon = 6,
    kByPolygonVertex = 7,
    kIndexedByPolygonVertex = 8,
};

constexpr fbx::Word<MappingMode> kTextureModes[] = {{"ByPolygon", MappingMode::kByPolygon},
                                                    {"ByModel", MappingMode::kAllSame}};
// "ByPolygon" means one entry per polygon corner for UVs, but one per polygon for textures, hence
// the two tables.
constexpr fbx::Word<MappingMode> kUVMappings[] = {{"ByVertice", MappingMode::kByControlPoint},
                                                  {"ByPolygon", MappingMode::kByPolygonVertex}};

// Reuses the layer's element when there is one, so that calling it again doesn't discard textures
// already set.
KFbxLayerElementTexture& GetOrCreateTextures(KFbxGeometry& geometry, KFbxLayer& layer) {
    if (!layer.GetDiffuseTextures()) layer.SetDiffuseTextures(KFbxLayerElementTexture::Create(&geometry));
    return *layer.GetDiffuseTextures();
}

// One value for each of the geometry's `count` items; a field that ends early gives zeros for the rest, as
// long as the zeros of the whole file stay below its size. Past that, only the values that the field has.
HookVector<int> ReadOnePerItem(fbx::ReadContext& context, std::string_view name, int count) {
    KFbx& file = context.file;
    const FieldScope field{file, name};
    if (!field) return {};
    const int listed = file.FieldGetValueCount();
    // For 1000 items and 400 listed values, 600 * 4 = 2400 bytes are charged. If that is granted,
    // the result has 1000 values, the last 600 of them zero; if not, it has the 400 listed. With
    // more values than items nothing is charged and the surplus is dropped. The 64-bit arithmetic
    // keeps large counts from overflowing.
    const std::int64_t missing_bytes = (std::int64_t{count} - listed) * std::int64_t{sizeof(int)};
    const bool padded = missing_bytes <= 0 || context.padding_bytes.Charge(missing_bytes);
    // A negative count ends up as an empty list.
    HookVector<int> values(std::max(padded ? count : std::min(count, listed), 0));
    file.FieldReadInts(values);
    return values;
}

// The element lists the textures in the order of their first use.
void UseTextures(KFbxLayerElementTexture& element, HookVector<int> ids, ModelTextures textures) {
    // With 6 textures, the ids 5, 2, 5, 9 become the indices 0, 1, 0, -1, and the element lists
    // textures 5 and 2. A texture used many times is listed once.
    HookMap<int, int> position_of;
    for (int& id : ids) {
        if (!IsValidIndex(id, textures.size())) {
            id = kNoTexture;
            continue;
        }
        // The entry is a reference into the map, so a first use stores the position at which the
        // texture was added.
        const auto [entry, first_use] = position_of.try_emplace(id);
        if (first_use) entry->second = element.GetDirectArray().Add(textures[id]);
        id = entry->second;
    }
    element.GetIndexArray().Assign(ids);
}

void ReadLayerTextures(fbx::ReadContext& context, KFbxGeometry& geometry, KFbxLayer& layer,
                       ModelTextures textures) {
    KFbx& file = context.file;
    KFbxLayerElementTexture& element = GetOrCreateTextures(geometry, layer);
    element.SetBlendMode(static_cast<KFbxLayerElementBlendMode>(
        file.FieldReadNamedInt("TextureBlendMode", static_cast<int>(KFbxLayerElementBlendMode::kModulate))));
    const auto mode = static_cast<LayerMode>(file.FieldReadNamedInt("TextureMode"));
    // An id for each polygon makes sense for a mesh alone. Other geometry with this code goes on
    // to the single id below.
    if (const auto* mesh = KFbxObjectCast<KFbxMesh>(&geometry); mesh && mode == LayerMode::kByPolygon) {
        element.SetMappingMode(MappingMode::kByPolygon);
        return UseTextures(element, ReadOnePerItem(context, "TextureId", mesh->GetPolygonCount()), textures);
    }
    if (mode == LayerMode::kAllSame) element.SetMappingMode(MappingMode::kAllSame);
    // One id serves the whole geometry. If it is out of range, the element stays without textures.
    if (const int id = file.FieldReadNamedInt("TextureId"); IsValidIndex(id, textures.size()))
        UseTextures(element, {id}, textures);
}

void ReadLayerUVs(fbx::ReadContext& context, KFbxGeometry& geometry, KFbxLayer& layer) {
    KFbx& file = context.file;
    const auto mode = static_cast<LayerMode>(file.FieldReadNamedInt("UVMode"));
    // Leaves before an element is created, so that the layer has no UVs at all.
    if (mode == LayerMode::kNone) return;
    KFbxLayerElementUV& element = *KFbxLayerElementUV::Create(&geometry);
    layer.SetUVs(&element);

    const auto* const mesh = KFbxObjectCast<KFbxMesh>(&geometry);
    const bool by_corner =
        mesh && (mode == LayerMode::kByPolygonVertex || mode == LayerMode::kIndexedByPolygonVertex);
    // With a mode that isn't handled, such as one UV for each polygon, the element stays on the
    // layer but gets no coordinates.
    if (!by_corner && mode != LayerMode::kByControlPoint && mode != LayerMode::kIndexedByControlPoint) return;
    element.SetMappingMode(by_corner ? MappingMode::kByPolygonVertex : MappingMode::kByControlPoint);

    auto& uvs = element.GetDirectArray();
    const int stated_count = file.FieldReadNamedInt("UVCount");
    // The stated count is cut to what the field holds, so a wrong one can't cause a large
    // allocation. For a count of 10 and 7 numbers, (7 + 1) / 2 = 4 coordinates are made, as an odd
    // number at the end still takes up one.
    if (const FieldScope field{file, "UV"};
        field && uvs.Resize(std::min(stated_count, (file.FieldGetValueCount() + 1) / 2))) {
        file.FieldReadVectors(uvs.EditItems());
    }

    // In the direct modes, coordinates and items correspond by position, so no index array is
    // needed.
    if (mode != LayerMode::kIndexedByControlPoint && mode != LayerMode::kIndexedByPolygonVertex) return;
    element.SetReferenceMode(ReferenceMode::kIndexToDirect);
    HookVector<int> indices = ReadOnePerItem(
        context, "UVId", by_corner ? mesh->GetPolygonVertexCount() : geometry.GetControlPointsCount());
    // An index outside the coordinates is pointed at the first one: with 4 coordinates, 7 becomes
    // 0.
    std::replace_if(
        indices.begin(), indices.end(),
        [count = uvs.GetCount()](int index) { return !IsValidIndex(index, count); }, 0);
    element.GetIndexArray().Assign(indices);
}

void ReadTextureIndices(fbx::ReadContext& context, KFbxMesh& mesh) {
    KFbxLayer& layer = *mesh.GetOrCreateLayer(0);
    if (const FieldScope field{context.file, "TextureId"}) {
        // Without the field, the layer gets one index that selects its last texture, so 3 textures
        // give index 2. A count above zero also means that the element used here exists.
        fbx::ReadItems(context, GetOrCreateTextures(mesh, layer).GetIndexArray());
    } else if (const int count = mesh.GetLayerTextureCount(0, Kind::kDiffuseTextures); count > 0) {
        layer.GetDiffuseTextures()->GetIndexArray().Add(count - 1);
    }
}

// Selects the first of two spellings that the block has.
FieldScope BeginEither(KFbx& file, std::string_view name, std::string_view other_name) {
    // If the block has neither spelling, the second is tried and the scope is empty, which callers
    // test for.
    return {file, file.FieldGetInstanceCount(name) > 0 ? name : other_name};
}

void ReadUVIndices(fbx::ReadContext& context, KFbxLayerElementUV& element) {
    auto& indices = element.GetIndexArray();
    if (const FieldScope field = BeginEither(context.file, "TextureVertexIndex", "TextureUVVerticeIndex")) {
        fbx::ReadItems(context, indices);
    } else if (indices.Resize(element.GetDirectArray().GetCount())) {
        // Without an index field, corner and coordinate correspond by position, so the indices
        // simply count up: 0, 1, 2 and so on.
        const std::span<int> items = indices.EditItems();
        std::iota(items.begin(), items.end(), 0);
    }
}

void ReadUVInfo(fbx::ReadContext& context, KFbxMesh& mesh) {
    KFbx& file = context.file;
    // The oldest files have these fields directly in the model's block.
    const FieldBlock block{file, "GeometryUVInfo"};
    // A missing or unknown word means one mapping for the whole mesh.
    const MappingMode mapping =
        fbx::FindWord(kUVMappings, file.FieldReadNamedString("MappingInformationType"))
            .value_or(MappingMode::kAllSame);
    const bool by_corner = mapping == MappingMode::kByPolygonVertex;
    // Has to come before the layer's UV element is fetched, because this is what sets it up.
    mesh.InitTextureUV(mapping);
    KFbxLayerElementUV& element = *mesh.GetLayer(0)->GetUVs();
    if (const FieldScope field = BeginEither(file, "TextureUV", "TexturePUV")) {
        // Corner coordinates are as many as the field has pairs, so 12 numbers give 6. Otherwise
        // the mesh decides, with one for each control point.
        mesh.InitTextureUVCount(by_corner ? file.FieldGetValueCount() / 2 : mesh.GetControlPointsCount());
        file.FieldReadVectors(element.GetDirectArray().EditItems());
    }
    if (by_corner) ReadUVIndices(context, element);
}

// All indices past the model's list stand for its first texture, so one entry serves them.
void CompleteElement(KFbxLayerElementTexture& element, ModelTextures textures) {
    // Say the model has 4 textures, the element lists the first, and the indices are 0, 2 and 9.
    // Index 2 adds textures 1 and 2, and index 9 adds texture 3 and then, being past the end, the
    // first texture again at position 4. The indices end as 0, 2 and 4. Negative indices stay as
    // they are.
    auto& listed = element.GetDirectArray();
    int count = listed.GetCount();
    std::optional<int> fallback;
    for (int& index : element.GetIndexArray().EditItems()) {
        for (; count <= index && IsValidIndex(count, textures.size()); ++count) {
            listed.Add(textures[count]);
        }
        if (index < count) continue;
        // The count isn't raised for this extra entry, so a later index past the model's list
        // comes here too and shares it.
        if (!fallback) fallback = listed.Add(textures.front());
        index = *fallback;
    }
}

}  // namespace

void ReadGeometryLayers(fbx::ReadContext& context, KFbxGeometry& geometry, ModelTextures textures) {
    KFbx& file = context.file;
    // A mesh without layer blocks gets all of the model's textures on its first layer, in file
    // order, so the ids in its block can serve as indices unchanged.
    if (file.FieldGetInstanceCount("GeometryLayer") == 0 && !textures.empty() &&
        geometry.GetAttributeType() == AttributeType::kMesh) {
        GetOrCreateTextures(geometry, *geometry.GetOrCreateLayer(0)).GetDirectArray().Assign(textures);
    }
    while (const FieldScope field{file, "GeometryLayer"}) {
        const BlockScope block{file};
        if (!block) continue;
        const FieldBlock info{file, "LayerTextureInfo"};
        // A new layer is made for a block with texture information; one without it adds nothing.
        KFbxLayer* const layer = info ? geometry.GetLayer(geometry.CreateLayer()) : nullptr;
        if (!layer) continue;
        ReadLayerTextures(context, geometry, *layer, textures);
        ReadLayerUVs(context, geometry, *layer);
    }
}

void ReadFirstTextureLayer(fbx::ReadContext& context, KFbxMesh& mesh, ModelTextures textures) {
    const auto mapping = fbx::FindWord(kTextureModes, context.file.FieldReadNamedString("TextureMode"));
    // The mapping is set up before the indices are read into the same element. An unknown word
    // leaves the mapping as it was.
    if (mapping && !textures.empty()) mesh.InitTextureIndices(*mapping);
    ReadTextureIndices(context, mesh);
    if (!textures.empty()) ReadUVInfo(context, mesh);
}

void CompleteTextureLayers(KFbxMesh& mesh, ModelTextures textures) {
    // With fewer than two texture layers, the lists are left as they were read.
    if (textures.empty() || mesh.GetLayerCountOfType(Kind::kDiffuseTextures) < 2) return;
    for (int layer = 0; layer < mesh.GetLayerCount(); ++layer) {
        // Layers without diffuse textures may lie between the others and are passed over.
        if (KFbxLayerElementTexture* element = mesh.GetLayer(layer)->GetDiffuseTextures())
            CompleteElement(*element, textures);
    }
}

}  // namespace zntkit::fbx5
