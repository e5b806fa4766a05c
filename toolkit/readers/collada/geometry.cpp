/*
 * Turns a "geometry" element into a LibraryMesh and files it in the context's attributes under the
 * element's id. Control points and vertex colours come first, then the polygons, then the material
 * symbols and textures that are mapped onto them, and last the inputs per polygon corner. All
 * steps work on layer 0 of one mesh and read from one DaeSources. The entry is filed only after
 * every step has succeeded.
 */
#include "toolkit/readers/collada/geometry.h"

#include <algorithm>
#include <map>
#include <utility>

#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/collada/corner_inputs.h"
#include "toolkit/readers/collada/dom.h"

namespace zntkit::collada {
namespace {

using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;

// Marks a polygon without a material or texture in an element's index array.
constexpr int kNoIndex = -1;

// Stores one colour per control point, in the same order. Layer 0 must exist already; ImportMesh
// creates it.
bool StoreVertexColors(KFbxMesh& mesh, std::span<const KFbxColor> colors) {
    KFbxLayerElementVertexColor* element = KFbxLayerElementVertexColor::Create(&mesh);
    mesh.GetLayer(0)->SetVertexColors(element);
    element->SetMappingMode(MappingMode::kByControlPoint);
    return element->GetDirectArray().Assign(colors);
}

// Normals are checked but not kept: those of the primitives, or computed ones, always take their place.
bool ImportVertices(Context& context, XmlNode mesh_element, DaeSources& sources, KFbxMesh& mesh) {
    const XmlNode vertices = mesh_element.Child("vertices");
    if (!vertices) return context.report.AddError("<vertex> node not found");

    // Both point into `sources` and are used only after the loop, so the order of the inputs
    // doesn't matter. If a semantic comes twice, the last one counts.
    const HookVector<KFbxVector4>* positions = nullptr;
    const HookVector<KFbxColor>* colors = nullptr;
    for (const XmlNode input : vertices.Children("input")) {
        const std::string_view semantic = input.AttributeOr("semantic");
        const std::string_view source = input.AttributeOr("source");
        if (IsOneOf(semantic, {"UV", "TEXCOORD"})) {
            context.report.AddWarningOnce(semantic, semantic, " not supported in vertices input");
            continue;
        }
        if (!IsOneOf(semantic, {"POSITION", "NORMAL", "COLOR"})) {
            return context.report.AddError(semantic, " not supported in vertices input");
        }
        if (!sources.Find(source))
            return context.report.AddError("source ", source, " not source in vertices input");

        // A source can exist and still not hold the type its semantic needs. Colours are read as
        // KFbxColor, positions and normals as vectors.
        const bool readable =
            semantic == "COLOR" ? sources.Colors(source) != nullptr : sources.Vector4s(source) != nullptr;
        if (!readable) return context.report.AddUnreadableSource(source);
        if (semantic == "POSITION") positions = sources.Vector4s(source);
        if (semantic == "COLOR") colors = sources.Colors(source);
    }
    // The mesh gets a copy of the positions, as `sources` is still needed for the corner inputs.
    // Missing positions are no failure here, and an empty colour list adds no element.
    if (positions && !mesh.AdoptControlPoints({positions->begin(), positions->end()})) return false;
    return !colors || colors->empty() || StoreVertexColors(mesh, *colors);
}

// Maps the element by polygon. Polygons that aren't given an index have none.
void SetPolygonIndices(const KFbxMesh& mesh, KFbxLayerElement& element, const Primitive& primitive,
                       int index) {
    auto& indices = element.GetIndexArray();
    // The mapping mode doubles as the mark of a prepared element. The first call sizes the array
    // for the whole mesh and clears it, and later calls only overwrite their own range, so the
    // mesh must have all its polygons by now. With 5 polygons, a primitive that starts at 2,
    // counts 3 and has index 1 leaves -1, -1, 1, 1, 1.
    if (element.GetMappingMode() != MappingMode::kByPolygon) {
        element.SetMappingMode(MappingMode::kByPolygon);
        element.SetReferenceMode(KFbxLayerElementReferenceMode::kIndexToDirect);
        indices.Resize(mesh.GetPolygonCount());
        std::ranges::fill(indices.EditItems(), kNoIndex);
    }
    std::fill_n(indices.EditItems().begin() + primitive.first_polygon, primitive.polygon_count, index);
}

// The kind decides the element's class, which is what lets StoreTextures downcast the result.
KFbxLayerElement& GetOrCreateElement(KFbxMesh& mesh, Kind kind) {
    KFbxLayer& layer = *mesh.GetLayer(0);
    KFbxLayerElement* element = layer.GetLayerElementOfType(kind);
    return element ? *element : *layer.CreateLayerElementOfType(kind);
}

void StoreMaterialSymbols(std::span<const Primitive> primitives, LibraryMesh& entry) {
    KFbxMesh& mesh = *entry.mesh;
    for (const Primitive& primitive : primitives) {
        const std::string_view symbol = primitive.element.AttributeOr("material");
        if (symbol.empty()) continue;
        // The size before the insertion is the position that the new symbol takes in `symbols`, so
        // map and list must grow together. Primitives with the symbols "red", "blue", "red" get 0,
        // 1, 0.
        const auto [known, is_new] =
            entry.symbol_indices.try_emplace(symbol, static_cast<int>(entry.symbols.size()));
        if (is_new) entry.symbols.push_back({symbol});

        // A single primitive has one symbol at most, at position 0, so it needs no index per
        // polygon.
        if (primitives.size() == 1) {
            mesh.InitMaterialIndices(MappingMode::kAllSame);
        } else {
            SetPolygonIndices(mesh, GetOrCreateElement(mesh, Kind::kMaterial), primitive, known->second);
        }
    }
}

// Layers are made before any instance binds the symbols, so they list a material's textures only where the
// symbol is the material's own id.
void StoreTextures(Context& context, std::span<const Primitive> primitives, KFbxMesh& mesh) {
    // Primitives that share a texture in a channel share one entry of that channel's direct array.
    // The channel is part of the key because each channel has its own element and so its own
    // numbering.
    std::map<std::pair<Kind, std::string_view>, int> index_by_name;
    for (const Primitive& primitive : primitives) {
        const std::string_view symbol = primitive.element.AttributeOr("material");
        const Material* material = symbol.empty() ? nullptr : Find(context.materials, symbol);
        if (!material) continue;
        for (const auto& [texture, channel] : material->effect->textures) {
            auto& element = static_cast<KFbxLayerElementTexture&>(GetOrCreateElement(mesh, channel));
            const bool translucent = texture->GetBlendMode() == KFbxTexture::BlendMode::kTranslucent;
            // The blend mode belongs to the whole element, so the last texture stored in a channel
            // sets it for all.
            element.SetBlendMode(translucent ? KFbxLayerElementBlendMode::kTranslucent
                                             : KFbxLayerElementBlendMode::kAdd);

            // A new key starts at 0, which the next line replaces with the position that Add
            // returns.
            const auto [known, is_new] = index_by_name.try_emplace({channel, texture->GetName()});
            if (is_new) known->second = element.GetDirectArray().Add(texture);
            SetPolygonIndices(mesh, element, primitive, known->second);
        }
    }
}

// The primitives come first: they give the mesh its polygons, and the later steps take their
// polygon ranges from the same list.
bool ImportPolygons(Context& context, XmlNode mesh_element, DaeSources& sources, LibraryMesh& entry) {
    HookVector<Primitive> primitives;
    if (!ImportPrimitives(context, mesh_element, *entry.mesh, primitives)) return false;
    StoreMaterialSymbols(primitives, entry);
    StoreTextures(context, primitives, *entry.mesh);
    return ImportCornerInputs(context, sources, primitives, *entry.mesh);
}

bool ImportMesh(Context& context, XmlNode mesh_element, LibraryMesh& entry) {
    entry.mesh.reset(&context.Create<KFbxMesh>());
    // Creates layer 0, which the steps below use without checking for it.
    entry.mesh->CreateLayer();
    DaeSources sources(mesh_element);
    return ImportVertices(context, mesh_element, sources, *entry.mesh) &&
           ImportPolygons(context, mesh_element, sources, entry);
}

}  // namespace

bool ImportGeometry(Context& context, XmlNode geometry) {
    const std::string_view id = geometry.AttributeOr("id");
    LibraryMesh entry;
    for (const XmlNode child : geometry.Children()) {
        if (child.Name() != "mesh")
            return context.report.AddError("Unrecognized geometry element: ", child.Name());
        // ImportMesh sets entry.mesh before it reads anything, so a second "mesh" is caught here
        // and never overwrites the first.
        if (entry.mesh) return context.report.AddError("more than one mesh defined for library ", id);
        if (!ImportMesh(context, child, entry)) return false;
    }
    if (!entry.mesh) return context.report.AddError("no mesh found for library ", id);
    // When the id is already taken, the earlier entry stays, this one is dropped with its mesh,
    // and the import still succeeds.
    context.attributes.try_emplace(id, std::move(entry));
    return true;
}

}  // namespace zntkit::collada
