// Meshes, and the parts that all kinds of geometry have.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxLayerElement;
}

namespace zntkit::fbx {

// What a clone of the geometry copies: its points, layers and shapes, and a mesh's polygons and edges.
std::int64_t EstimateCopyBytes(const KFbxGeometry& geometry);
// What a further layer's copy of the element holds, user-data columns included.
std::int64_t EstimateCopyBytes(const KFbxLayerElement& element);

void ReadMesh(ReadContext& context, KFbxMesh& mesh);

void ReadVertices(ReadContext& context, KFbxGeometry& geometry);
void ReadPolygonVertexIndex(ReadContext& context, KFbxMesh& mesh);
// The "Shape" fields, when the options ask for shapes. The control points and normals must have been read.
void ReadShapes(ReadContext& context, KFbxGeometry& geometry);
// Layer elements, skin links and shapes.
void ReadGeometryParts(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
