#pragma once

#include <span>

#include "toolkit/readers/collada/primitives.h"
#include "toolkit/readers/collada/sources.h"

namespace zntkit::collada {

// Stores the normals, colours and texture coordinates of the primitives, each in the layer of its "set".
// Every element that is made covers all corners of the mesh, whichever primitives have the input. A mesh
// without any normals gets computed ones.
bool ImportCornerInputs(Context& context, DaeSources& sources, std::span<const Primitive> primitives,
                        KFbxMesh& mesh);

}  // namespace zntkit::collada
