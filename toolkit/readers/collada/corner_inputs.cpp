/*
 * Turns the inputs that primitives give per corner into layer elements mapped by polygon vertex.
 * ImportCornerInputs passes each input to CornerInputs::Import, which picks the channel for its
 * set and kind, opens it on first use at the size of the whole mesh, and fills only the corners of
 * that primitive. Normals are stored as values, colours and texture coordinates as indices into a
 * direct array that collects their sources. Finish must run last, since only then is it known
 * which primitives left a channel unfilled.
 */
#include "toolkit/readers/collada/corner_inputs.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/dom.h"

namespace zntkit::collada {
namespace {

using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

// Adds up the cross products of a fan of triangles around the first corner, which also suits
// polygons that are not convex or not quite flat. The unit square (0,0), (1,0), (1,1), (0,1) gives
// (0,0,1) twice, so a sum of (0,0,2), which is normalized to (0,0,1).
KFbxVector4 ComputePolygonNormal(std::span<const int> corners, std::span<const KFbxVector4> points) {
    KFbxVector4 sum;
    for (std::size_t corner = 2; corner < corners.size(); ++corner) {
        const KFbxVector4& first = points[corners.front()];
        sum += (points[corners[corner - 1]] - first).CrossProduct(points[corners[corner]] - first);
    }
    sum.w = 0.0;
    return KFbxVector4NormalizedXYZ(sum);
}

// An element that is mapped by polygon vertex, while it is being filled.
struct CornerChannel {
    template <class Item>
    KFbxLayerElementArrayTemplate<Item>& Items() const {
        // The cast is unchecked, so Item must fit the kind of the element: KFbxVector4 for
        // normals, KFbxColor for colours, KFbxVector2 for texture coordinates.
        return static_cast<KFbxLayerElementTemplate<Item>*>(element)->GetDirectArray();
    }
    std::span<int> IndicesOf(const Primitive& primitive) const {
        return element->GetIndexArray().EditItems().subspan(primitive.first_corner, primitive.corner_count);
    }
    // Of the item that a corner without one gets: white, or the origin. It is added on first use.
    template <class Item>
    int GetNeutralIndex() {
        if (!neutral) neutral = Items<Item>().Add(Item());
        return *neutral;
    }

    KFbxLayerElement* element = nullptr;
    // The items that "vertices" gave, one per control point, which stand first.
    int point_item_count = 0;
    // Where the items of each source start in the direct array.
    ById<int> source_starts;
    // One per primitive.
    HookVector<bool> filled;
    // Empty until a corner needs it. The index stays good because later sources are appended
    // behind it.
    std::optional<int> neutral;
};

// Keeps one channel per set and kind across all primitives. It only refers to the context,
// sources, primitives and mesh, which must outlive it.
class CornerInputs {
public:
    CornerInputs(Context& context, DaeSources& sources, std::span<const Primitive> primitives, KFbxMesh& mesh)
        : context_(context), sources_(sources), primitives_(primitives), mesh_(mesh) {}

    bool Import(const Primitive& primitive, XmlNode input) {
        const std::string_view semantic = input.AttributeOr("semantic");
        if (semantic == "VERTEX") return true;

        const int set = DaeGetInt(input, "set");
        // Tested before the layer is made, which keeps a huge set number from asking for that many
        // layers.
        if (!IsValidIndex(set, limits::kMaxLayerCount))
            return context_.report.AddError("Invalid set in <input>: ", set);
        mesh_.GetOrCreateLayer(set);
        const std::string_view source = input.AttributeOr("source");
        if (!sources_.Find(source)) {
            return context_.report.AddError("source \"", source, "\" not found as <source> for <input>");
        }

        if (semantic == "NORMAL")
            return Fill(primitive, input, set, Kind::kNormal, sources_.Vector4s(source));
        if (semantic == "COLOR")
            return Fill(primitive, input, set, Kind::kVertexColor, sources_.Colors(source));
        if (IsOneOf(semantic, {"TEXCOORD", "UV"})) {
            return Fill(primitive, input, set, Kind::kUV, sources_.Vector2s(source));
        }
        context_.report.AddWarning("Unknown property for polygons: ", semantic);
        return true;
    }

    void Finish() {
        bool has_normals = false;
        for (auto& [key, channel] : channels_) {
            const Kind kind = key.second;
            has_normals |= kind == Kind::kNormal;
            if (kind == Kind::kNormal) PadNormals(channel);
            if (kind == Kind::kVertexColor) PadIndices<KFbxColor>(channel);
            if (kind == Kind::kUV) PadIndices<KFbxVector2>(channel);
        }
        // Goes by the channels and not by the mesh, because ImportCornerInputs has already given
        // the mesh a normal element, filled or not.
        if (!has_normals) mesh_.ComputeVertexNormals();
    }

private:
    template <class Item>
    bool Fill(const Primitive& primitive, XmlNode input, int set, Kind kind, const HookVector<Item>* items) {
        const std::string_view source = input.AttributeOr("source");
        if (!items) return context_.report.AddUnreadableSource(source);
        CornerChannel& channel = channels_[{set, kind}];
        if (!channel.element && !Open(channel, set, kind)) return false;
        channel.element->SetName(sources_.Find(source).AttributeOr("name"));
        // `primitive` must be an element of primitives_ itself and not a copy, since its index is
        // its distance from the start.
        channel.filled[&primitive - primitives_.data()] = true;
        return kind == Kind::kNormal ? StoreItems(channel, primitive, input, *items)
                                     : StoreIndices(channel, primitive, input, *items);
    }

    bool Open(CornerChannel& channel, int set, Kind kind) {
        const int corner_count = mesh_.GetPolygonVertexCount();
        const bool direct = kind == Kind::kNormal;
        // Any number of sets can share one offset, and so cost no text.
        const auto bytes_per_corner = static_cast<std::int64_t>(direct ? sizeof(KFbxVector4) : sizeof(int));
        // Set 0 is free. For a further set, 1000 corners with indices of 4 bytes are charged as
        // 4000 bytes. The 64-bit factor keeps the product from overflowing an int.
        if (set > 0 && !context_.SpendOnCopies(corner_count * bytes_per_corner)) return false;

        KFbxLayer& layer = *mesh_.GetLayer(set);
        channel.element = layer.GetLayerElementOfType(kind);
        // An element that is already there is reused, such as the normals that ImportCornerInputs
        // makes in layer 0.
        if (!channel.element) channel.element = layer.CreateLayerElementOfType(kind);
        channel.element->SetMappingMode(MappingMode::kByPolygonVertex);
        channel.element->SetReferenceMode(direct ? ReferenceMode::kDirect : ReferenceMode::kIndexToDirect);
        // Must be taken before the arrays are resized and any source is appended, or PadIndices
        // would mistake source items for those of control points.
        channel.point_item_count = channel.element->GetDirectArray().GetCount();
        channel.filled.resize(primitives_.size());
        return direct ? channel.element->GetDirectArray().Resize(corner_count)
                      : channel.element->GetIndexArray().Resize(corner_count);
    }

    // Calls store(corner, index) for the input's index at each corner of the primitive, or miss(corner) where
    // the index lies outside the source. Such a corner only loses its value, as a failed read gives it; the
    // document is noted once for each source.
    template <class Store, class Miss>
    void ForEachIndex(const Primitive& primitive, XmlNode input, std::size_t item_count, Store store,
                      Miss miss) {
        const int offset = DaeGetOffset(input);
        for (int corner = 0; corner < primitive.corner_count; ++corner) {
            const int index = primitive.GetIndex(corner, offset);
            if (IsValidIndex(index, item_count)) {
                store(corner, index);
                continue;
            }
            const std::string_view source = input.AttributeOr("source");
            context_.report.AddWarningOnce(HookString("index out of range: ").append(source), "index ", index,
                                           " is out of range for <source>: ", source);
            miss(corner);
        }
    }

    template <class Item>
    bool StoreItems(CornerChannel& channel, const Primitive& primitive, XmlNode input,
                    const HookVector<Item>& items) {
        // The corners of a primitive stand together in the mesh, so corner 0 of one whose
        // first_corner is 12 is written to item 12.
        const std::span<Item> stored = channel.Items<Item>().EditItems().subspan(primitive.first_corner);
        ForEachIndex(
            primitive, input, items.size(), [&](int corner, int index) { stored[corner] = items[index]; },
            [&](int corner) { stored[corner] = Item(); });
        return true;
    }

    template <class Item>
    bool StoreIndices(CornerChannel& channel, const Primitive& primitive, XmlNode input,
                      const HookVector<Item>& items) {
        auto& direct = channel.Items<Item>();
        const std::string_view source = input.AttributeOr("source");
        // The current item count is kept only for a source that is new to the channel. If 8
        // control point items stand first, the first source starts at 8 and its index 5 is stored
        // as 13. Another primitive that uses this source finds the same start and copies nothing.
        const auto [entry, is_new] =
            channel.source_starts.try_emplace(DaeGetReferencedId(source), direct.GetCount());
        const int start = entry->second;
        if (is_new) {
            // Set 0 copies each source once without charge. Further sets can name the same source
            // again, so their copies count as repeated data.
            const bool repeated = DaeGetInt(input, "set") > 0;
            if (repeated && !context_.SpendOnCopies(static_cast<std::int64_t>(std::span(items).size_bytes())))
                return false;
            if (!direct.Resize(SaturatingCast<int>(start + items.size())))
                return context_.report.AddUnreadableSource(source);
            std::copy(items.begin(), items.end(), direct.EditItems().begin() + start);
        }
        const std::span<int> stored = channel.IndicesOf(primitive);
        // Adding the neutral item can grow the direct array in the middle of this loop. That does
        // not disturb `stored`, which views the index array.
        ForEachIndex(
            primitive, input, items.size(), [&](int corner, int index) { stored[corner] = start + index; },
            [&](int corner) { stored[corner] = channel.GetNeutralIndex<Item>(); });
        return true;
    }

    // Polygons without normals become flat.
    void PadNormals(const CornerChannel& channel) {
        const std::span<KFbxVector4> normals = channel.Items<KFbxVector4>().EditItems();
        for (std::size_t index = 0; index < primitives_.size(); ++index) {
            if (channel.filled[index]) continue;
            const Primitive& primitive = primitives_[index];
            for (const KFbxMeshPolygon& polygon :
                 mesh_.GetPolygons().subspan(primitive.first_polygon, primitive.polygon_count)) {
                // polygon.start is the first corner of the polygon within the whole mesh, and so
                // also the position of its first normal.
                const std::span<const int> corners =
                    mesh_.GetPolygonVertices().subspan(polygon.start, polygon.size);
                std::fill_n(normals.begin() + polygon.start, polygon.size,
                            ComputePolygonNormal(corners, mesh_.ControlPoints()));
            }
        }
    }

    // Corners without an item get that of their control point, or else the neutral item.
    template <class Item>
    void PadIndices(CornerChannel& channel) {
        for (std::size_t index = 0; index < primitives_.size(); ++index) {
            if (channel.filled[index]) continue;
            const std::span<int> stored = channel.IndicesOf(primitives_[index]);
            const std::span<const int> points =
                mesh_.GetPolygonVertices().subspan(primitives_[index].first_corner);
            for (std::size_t corner = 0; corner < stored.size(); ++corner) {
                // With 8 control point items, a corner at control point 3 takes item 3. Where
                // "vertices" gave no items the count is 0, and every corner of the primitive gets
                // the neutral item.
                stored[corner] = points[corner] < channel.point_item_count ? points[corner]
                                                                           : channel.GetNeutralIndex<Item>();
            }
        }
    }

    Context& context_;
    DaeSources& sources_;
    std::span<const Primitive> primitives_;
    KFbxMesh& mesh_;
    std::map<std::pair<int, Kind>, CornerChannel> channels_;  // by set and kind
};

}  // namespace

bool ImportCornerInputs(Context& context, DaeSources& sources, std::span<const Primitive> primitives,
                        KFbxMesh& mesh) {
    // Layer 0 must exist by now. Its normal element is made up front, so the mesh has one even if
    // no primitive brings normals; Open picks it up again for a NORMAL input of set 0.
    mesh.GetLayer(0)->CreateLayerElementOfType(Kind::kNormal)->SetMappingMode(MappingMode::kByPolygonVertex);
    CornerInputs inputs(context, sources, primitives, mesh);
    for (const Primitive& primitive : primitives) {
        // Inputs are taken in document order, so if a primitive has two of the same kind and set,
        // the later one overwrites the earlier.
        for (const XmlNode input : primitive.element.Children("input")) {
            if (!inputs.Import(primitive, input)) return false;
        }
    }
    inputs.Finish();
    return true;
}

}  // namespace zntkit::collada
