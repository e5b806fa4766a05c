#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "loader/conversion/floats.h"
#include "loader/conversion/polygon_groups.h"
#include "toolkit/core/numbers.h"
#include "znt/records.h"

namespace zntkit::loader {

// The items of a layer element, looked up by its mapping and reference mode.
template <typename Item>
class CornerItems {
public:
    CornerItems() = default;
    explicit CornerItems(const KFbxLayerElementTemplate<Item>& element)
        : position_{FindPosition(element.GetMappingMode())},
          items_{element.GetDirectArray().GetItems()},
          indices_{element.GetIndices()},
          // Some writers call their per-point data indexed, and then write no indices.
          indexed_{element.GetReferenceMode() != KFbxLayerElementReferenceMode::kDirect &&
                   !(indices_.empty() &&
                     element.GetMappingMode() == KFbxLayerElementMappingMode::kByControlPoint)} {}

    const Item& Find(const Corner& corner, const Item& fallback) const {
        int index = position_ ? corner.*position_ : 0;
        if (indexed_) {
            if (!IsListed(index, indices_)) return fallback;
            index = indices_[index];
        }
        return IsListed(index, items_) ? items_[index] : fallback;
    }

private:
    // The number of a corner that the mapping goes by, found once for the element rather than at each corner;
    // none when one item serves them all.
    static int Corner::*FindPosition(KFbxLayerElementMappingMode mapping) {
        switch (mapping) {
            case KFbxLayerElementMappingMode::kByPolygonVertex: return &Corner::polygon_vertex;
            case KFbxLayerElementMappingMode::kByPolygon: return &Corner::polygon;
            case KFbxLayerElementMappingMode::kAllSame: return nullptr;
            default: return &Corner::control_point;
        }
    }

    // A negative index turns into a number past any array, so that one comparison tests both ends.
    template <typename Listed>
    static bool IsListed(int index, std::span<const Listed> list) {
        return static_cast<std::size_t>(index) < list.size();
    }

    int Corner::*position_ = &Corner::control_point;
    std::span<const Item> items_;
    std::span<const int> indices_;
    bool indexed_ = false;
};

// Makes vertices from a mesh's control points and layer 0. Normals that are mapped by control point are
// recomputed in the mesh first, and dropped from it again when the source goes.
class VertexSource {
public:
    explicit VertexSource(KFbxMesh& mesh);
    VertexSource(const VertexSource&) = delete;
    VertexSource& operator=(const VertexSource&) = delete;
    ~VertexSource();

    void GatherMeshLayerData(const Corner& corner, S3DVertex& vertex) const {
        StoreFloats(vertex.position, points_[corner.control_point]);
        StoreFloats(vertex.normal, normals_.Find(corner, kZeroVector));
        if (has_colors_) {
            StoreFloats(vertex.color, colors_.Find(corner, missing_color_));
        } else {
            std::copy_n(mesh_color_, std::size(mesh_color_), vertex.color);
        }
        const KFbxVector2 uv = uvs_.Find(corner, {});
        vertex.u = Wrapped(uv.x);
        vertex.v = has_uvs_ ? Wrapped(1.0 - uv.y) : 0.0f;
        vertex.reserved = 0.0f;
    }

private:
    void UseNormals(KFbxMesh& mesh, KFbxLayerElementNormal& element);

    static float Wrapped(double coordinate) {
        const auto narrow = static_cast<float>(coordinate);
        return narrow < 0.0f ? narrow - std::floor(narrow) : narrow;
    }

    std::span<const KFbxVector4> points_;
    CornerItems<KFbxVector4> normals_;
    CornerItems<KFbxColor> colors_;
    CornerItems<KFbxVector2> uvs_;
    KFbxColor missing_color_;
    // Every vertex of a mesh without colours has the mesh's, narrowed once.
    float mesh_color_[4] = {};
    bool has_colors_ = false;
    bool has_uvs_ = false;
    // Every record recomputes these, so the mesh needn't keep them for each of its points in between: a scene
    // of many small meshes would hold them all at once.
    KFbxLayerElementArrayTemplate<KFbxVector4>* computed_normals_ = nullptr;
};

}  // namespace zntkit::loader
