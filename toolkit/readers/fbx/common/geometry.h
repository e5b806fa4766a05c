// Meshes, and the parts that all kinds of geometry have.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxLayerElement;
}

namespace zntkit::fbx {

// Counts a copy of the geometry, or of a layer element, against the file's allowance. Past that, false, with
// an error on the reader.
bool AllowCopy(ReadContext& context, const KFbxGeometry& geometry);
bool AllowCopy(ReadContext& context, const KFbxLayerElement& element);

void ReadMesh(ReadContext& context, KFbxMesh& mesh);

void ReadVertices(ReadContext& context, KFbxGeometry& geometry);
void ReadPolygonVertexIndex(ReadContext& context, KFbxMesh& mesh);
// The "Shape" fields, when the options ask for shapes. The control points and normals must have been read.
void ReadShapes(ReadContext& context, KFbxGeometry& geometry);
// Layer elements, skin links and shapes.
void ReadGeometryParts(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
