// The "polygons", "polylist" and "triangles" elements of a mesh.
#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

struct Primitive {
    // One of the indices of a corner, counted within the primitive.
    int GetIndex(int corner, int offset) const { return indices[corner * stride + offset]; }

    XmlNode element;
    // `stride` for each corner, one per offset of the inputs.
    HookVector<int> indices;
    std::size_t stride = 1;
    // Where its polygons and their corners lie in the mesh.
    int first_polygon = 0;
    int polygon_count = 0;
    int first_corner = 0;
    int corner_count = 0;
};

// Gives the mesh, which has its control points, the polygons of all primitives: first those of the "polygons"
// elements, then of the "polylist" and the "triangles" ones. The offsets of all inputs are within the stride.
bool ImportPrimitives(Context& context, XmlNode mesh_element, KFbxMesh& mesh,
                      HookVector<Primitive>& primitives);

// Reports an index of the input that lies outside its source, and answers false.
bool RefuseIndex(Context& context, XmlNode input, int index);

}  // namespace zntkit::collada
