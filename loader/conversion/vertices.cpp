/*
 * Binds a mesh's points and the normals, colours and first UV set of layer 0 to lookups that
 * vertices are later gathered through. The lookups only view the mesh's arrays, so the mesh must
 * outlive the source.
 */
#include "loader/conversion/vertices.h"

namespace zntkit::loader {

VertexSource::VertexSource(KFbxMesh& mesh) : points_{mesh.ControlPoints()}, missing_color_{mesh.GetColor()} {
    StoreFloats(mesh_color_, missing_color_);
    const KFbxLayer* layer = mesh.GetLayer(0);
    if (!layer) return;

    if (KFbxLayerElementNormal* normals = layer->GetNormals()) UseNormals(mesh, *normals);
    if (const KFbxLayerElementVertexColor* colors = layer->GetVertexColors()) {
        colors_ = CornerItems{*colors};
        // Once the layer has colours, a corner that they don't cover gets the default colour, not
        // the mesh's.
        missing_color_ = KFbxColor{};
        has_colors_ = true;
    }
    if (const auto channels = layer->GetUVChannelTypes(); channels.GetCount() > 0) {
        uvs_ = CornerItems{*layer->GetUVs(channels[0])};
        has_uvs_ = true;
    }
}

VertexSource::~VertexSource() {
    if (computed_normals_) computed_normals_->Clear();
}

void VertexSource::UseNormals(KFbxMesh& mesh, KFbxLayerElementNormal& element) {
    switch (element.GetMappingMode()) {
        case KFbxLayerElementMappingMode::kByControlPoint:
            // Hosts have always received these normals reversed, and light their meshes accordingly.
            mesh.ComputeVertexNormals(/*reverse=*/true);
            computed_normals_ = &element.GetDirectArray();
            [[fallthrough]];
        // The lookup takes its span only here, after the normals were recomputed. Other mappings
        // leave it empty, which gives zero normals.
        case KFbxLayerElementMappingMode::kByPolygonVertex: normals_ = CornerItems{element}; return;
        default: return;
    }
}

}  // namespace zntkit::loader
