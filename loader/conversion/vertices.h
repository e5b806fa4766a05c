#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>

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
        return indexed_ ? FindIn<true>(position_, corner, fallback)
                        : FindIn<false>(position_, corner, fallback);
    }

    // Calls visit(find), where find(corner, fallback) looks items up as Find does, with the element's mapping
    // and reference mode fixed in its type, so that a loop over many corners doesn't decide them at each one.
    template <typename Visit>
    void VisitLayout(Visit visit) const {
        if (indexed_) {
            VisitPosition<true>(visit);
        } else {
            VisitPosition<false>(visit);
        }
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

    template <bool Indexed, typename Visit>
    void VisitPosition(Visit& visit) const {
        if (position_ == &Corner::control_point) {
            visit([this](const Corner& corner, const Item& fallback) -> const Item& {
                return FindIn<Indexed>(&Corner::control_point, corner, fallback);
            });
        } else if (position_ == &Corner::polygon_vertex) {
            visit([this](const Corner& corner, const Item& fallback) -> const Item& {
                return FindIn<Indexed>(&Corner::polygon_vertex, corner, fallback);
            });
        } else {
            visit([this](const Corner& corner, const Item& fallback) -> const Item& {
                return Find(corner, fallback);
            });
        }
    }

    template <bool Indexed>
    const Item& FindIn(int Corner::*position, const Corner& corner, const Item& fallback) const {
        int index = position ? corner.*position : 0;
        if (Indexed) {
            if (!IsListed(index, indices_)) return fallback;
            index = indices_[index];
        }
        return IsListed(index, items_) ? items_[index] : fallback;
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

    // Calls visit(source), where source.GatherMeshLayerData(corner, vertex) makes the vertex of a corner,
    // with the way its UVs are found decided once for the mesh.
    template <typename Visit>
    void VisitUvLayout(Visit visit) const {
        if (!has_uvs_) {
            visit(MakeGatherer([](const Corner&, S3DVertex& vertex) { vertex.u = vertex.v = 0.0f; }));
            return;
        }
        uvs_.VisitLayout([&](auto find) {
            visit(MakeGatherer([find](const Corner& corner, S3DVertex& vertex) {
                const KFbxVector2& uv = find(corner, kNoUv);
                vertex.u = Wrapped(uv.x);
                vertex.v = Wrapped(1.0 - uv.y);
            }));
        });
    }

private:
    static constexpr KFbxVector2 kNoUv{};

    template <typename StoreUv>
    struct Gatherer {
        const VertexSource& source;
        StoreUv store_uv;

        void GatherMeshLayerData(const Corner& corner, S3DVertex& vertex) const {
            source.GatherAllButUv(corner, vertex);
            store_uv(corner, vertex);
        }
    };

    // Made by a function rather than deduced from the braces, which not every compiler does for a nested
    // aggregate.
    template <typename StoreUv>
    Gatherer<StoreUv> MakeGatherer(StoreUv store_uv) const {
        return {*this, std::move(store_uv)};
    }

    void GatherAllButUv(const Corner& corner, S3DVertex& vertex) const {
        StoreFloats(vertex.position, points_[corner.control_point]);
        StoreFloats(vertex.normal, normals_.Find(corner, kZeroVector));
        if (has_colors_) {
            StoreFloats(vertex.color, colors_.Find(corner, missing_color_));
        } else {
            std::copy_n(mesh_color_, std::size(mesh_color_), vertex.color);
        }
        vertex.reserved = 0.0f;
    }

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
