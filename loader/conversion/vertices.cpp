#include "loader/conversion/vertices.h"

namespace zntkit::loader {
namespace {

CornerItems<KFbxVector4> GetNormals(KFbxMesh& mesh, const KFbxLayer& layer) {
    if (!layer.GetNormals()) return {};
    switch (layer.GetNormals()->GetMappingMode()) {
        case KFbxLayerElementMappingMode::kByControlPoint:
            // Hosts have always received these normals reversed, and light their meshes accordingly.
            mesh.ComputeVertexNormals(/*reverse=*/true);
            [[fallthrough]];
        case KFbxLayerElementMappingMode::kByPolygonVertex: return CornerItems{*layer.GetNormals()};
        default: return {};
    }
}

}  // namespace

VertexSource::VertexSource(KFbxMesh& mesh) : points_{mesh.ControlPoints()}, missing_color_{mesh.GetColor()} {
    const KFbxLayer* layer = mesh.GetLayer(0);
    if (!layer) return;

    normals_ = GetNormals(mesh, *layer);
    if (const KFbxLayerElementVertexColor* colors = layer->GetVertexColors()) {
        colors_ = CornerItems{*colors};
        missing_color_ = KFbxColor{};
    }
    if (const auto channels = layer->GetUVChannelTypes(); channels.GetCount() > 0) {
        uvs_ = CornerItems{*layer->GetUVs(channels[0])};
        has_uvs_ = true;
    }
}

}  // namespace zntkit::loader
