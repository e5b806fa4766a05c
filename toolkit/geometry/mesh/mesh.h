#pragma once

#include <memory>
#include <span>
#include <vector>

#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/mesh/corner_normals.h"

namespace zntkit {

// A run of entries in a mesh's polygon vertices.
struct KFbxMeshPolygon {
    int start = 0;
    int size = 0;
    int group = -1;
};

// What old files say of the surface that a mesh was tessellated from. Only recorded.
struct MeshSurfaceDescription {
    int u_count = 0;
    int v_count = 0;
    int u_extended_count = 0;
    int v_extended_count = 0;
    int u_step = 0;
    int v_step = 0;
    bool u_closed = false;
    bool v_closed = false;
    bool u_top_cap = false;
    bool v_top_cap = false;
};

// Control points joined into polygons. The polygons' runs follow each other without gaps and cover all
// polygon vertices, but a polygon may have any size, and the control-point indices and edges are as the file
// gave them: check those before use. Lookups answer -1 or null for what is out of range or missing.
class KFbxMesh : public KFbxGeometry {
    ZNT_OBJECT(KFbxMesh)

    using MappingMode = KFbxLayerElementMappingMode;

    AttributeType GetAttributeType() const override { return AttributeType::kMesh; }
    KString GetTypeName() const override { return "Mesh"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxMesh& Copy(const KFbxMesh& other);
    // Drops the polygons, edges, control points and layers.
    void Clear();

    // Building, corner by corner

    void ReservePolygons(int polygon_count, int polygon_vertex_count);
    // Makes layer 0 exist. The indices go to its material and diffuse texture elements when those are mapped
    // by polygon and indexed; the first polygon creates an unmapped element for an index other than -1.
    void BeginPolygon(int material = -1, int texture = -1, int group = -1, bool record_texture = true);
    // Adds a corner to the last polygon. The UV index goes to layer 0's default UVs when those are mapped by
    // polygon vertex in index-to-direct reference.
    void AddPolygon(int control_point, int uv_index = -1);
    // A polygon is complete as soon as its corners are added.
    void EndPolygon() {}

    // Building at once: replaces the polygons without copying, and touches no element. With any polygon,
    // layer 0 exists afterwards. False, with nothing changed, unless the runs cover the vertices in order.
    bool AdoptPolygons(HookVector<KFbxMeshPolygon> polygons, HookVector<int> polygon_vertices);

    // Polygons

    int GetPolygonCount() const { return static_cast<int>(polygons_.size()); }
    int GetPolygonSize(int polygon) const;
    // The control point at a corner.
    int GetPolygonVertex(int polygon, int position) const;
    int GetPolygonVertexCount() const { return static_cast<int>(polygon_vertices_.size()); }
    // Valid until a polygon or corner is added.
    std::span<const KFbxMeshPolygon> GetPolygons() const { return polygons_; }
    std::span<const int> GetPolygonVertices() const { return polygon_vertices_; }
    std::span<int> GetPolygonVertices() { return polygon_vertices_; }

    // One group for each polygon; those past the end of the list get group 0.
    void SetPolygonGroups(std::span<const int> groups);

    // Edges: each is the polygon vertex at which it starts.

    // New edges are 0. False, with nothing changed, for a negative or overflowing count.
    bool SetMeshEdgeCount(int count);
    int GetMeshEdgeCount() const { return static_cast<int>(GetMeshEdges().size()); }
    std::span<const int> GetMeshEdges() const {
        return extras_ ? extras_->edges.Span() : std::span<const int>();
    }
    std::span<int> GetMeshEdges() { return extras_ ? extras_->edges.Span() : std::span<int>(); }
    int GetMeshEdgePolygon(int edge) const;

    // Layer 0. The Init operations create the layer and the element when they are missing.

    // Empties the UV set. By polygon vertex it is indexed; by control point or all same, direct; else
    // unmapped.
    void InitTextureUV(MappingMode mapping, Kind channel = Kind::kDiffuseTextures);
    // Replaces the UVs by that many zeros.
    void InitTextureUVCount(int count, Kind channel = Kind::kDiffuseTextures);
    // Index-to-direct, with one 0 per polygon, or (materials only) per control point; any other mapping is
    // all same.
    void InitMaterialIndices(MappingMode mapping);
    void InitTextureIndices(MappingMode mapping, Kind channel = Kind::kDiffuseTextures);

    // The direct array of a UV set.
    KFbxLayerElementArrayTemplate<KFbxVector2>* GetTextureUV(Kind channel = Kind::kDiffuseTextures) const;
    int GetTextureUVCount(Kind channel = Kind::kDiffuseTextures) const;
    void AddTextureUV(const KFbxVector2& uv, Kind channel = Kind::kDiffuseTextures);
    // The UV index of each polygon vertex, as far as the element goes; none unless it is mapped by polygon
    // vertex in index-to-direct reference.
    std::span<const int> GetTextureUVIndices(Kind channel = Kind::kDiffuseTextures) const;
    int GetTextureUVIndex(int polygon, int position, Kind channel = Kind::kDiffuseTextures) const;

    // The index array of an element that isn't in direct reference.
    KFbxLayerElementArrayTemplate<int>* GetMaterialIndices() const;
    KFbxLayerElementArrayTemplate<int>* GetTextureIndices(Kind channel = Kind::kDiffuseTextures) const;

    // For all corners, keep one CornerNormals instead of asking for each.
    CornerNormals GetCornerNormals() const;
    void GetPolygonVertexNormal(int polygon, int position, KFbxVector4& normal) const;
    // One unit normal per control point, averaged over its corners by area. Counter-clockwise polygons face
    // the viewer unless `reverse` is set.
    void ComputeVertexNormals(bool reverse = false);

    // All layers

    // The most layers that hold a UV set for any one channel.
    int GetUVLayerCount() const;
    KBaseArray<Kind> GetUVChannelTypes(int layer) const;

    // The non-const form makes the description, which only meshes of old files have.
    MeshSurfaceDescription& GetSurfaceDescription();
    const MeshSurfaceDescription& GetSurfaceDescription() const;
    int GetSmoothness() const { return extras_ ? extras_->smoothness : 0; }
    void SetSmoothness(int smoothness) { MakeExtras().smoothness = smoothness; }

private:
    // What only meshes of some files have: edges, a surface description, a smoothness.
    struct Extras {
        KBaseArray<int> edges;
        MeshSurfaceDescription surface_description;
        int smoothness = 0;
    };

    Extras& MakeExtras();
    void AdoptRuns(HookVector<KFbxMeshPolygon> polygons, HookVector<int> polygon_vertices);
    // The index in the polygon vertices, or -1.
    int FindCorner(int polygon, int position) const;
    KFbxLayerElementUV* FindUVElement(Kind channel) const;
    KFbxLayerElementUV* GetOrCreateUVElement(Kind channel);
    void RecordPolygonIndex(KFbxLayerElement* element, int index) const;
    void InitIndices(KFbxLayerElement& element, MappingMode mapping) const;

    HookVector<KFbxMeshPolygon> polygons_;
    HookVector<int> polygon_vertices_;
    // Null until a reader or a conversion sets one of its parts: most meshes have none of them.
    std::unique_ptr<Extras> extras_;
};

}  // namespace zntkit
