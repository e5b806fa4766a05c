#pragma once

#include "toolkit/core/math/matrix.h"
#include "toolkit/readers/3ds/conversion/materials.h"

namespace zntkit {
class KFbxMesh;
}

namespace zntkit::studio {

// From the mesh's own space to the world, in the scene's axes and lengths. A matrix that can't be inverted
// counts as the identity.
KFbxAffineMatrix GetPlacement(const FtkMeshObject& record, const Model& model);

// Fills the mesh with the record's triangles as seen from `placement`, leaving out those that name a vertex
// which isn't there. Answers the materials that the mesh's material indices count.
std::vector<KFbxSurfaceMaterial*> ConvertMesh(const FtkMeshObject& record, const KFbxAffineMatrix& placement,
                                              const Model& model, const Materials& materials, KFbxMesh& mesh);

}  // namespace zntkit::studio
