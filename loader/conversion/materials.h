#pragma once

#include <span>

#include "znt/records.h"

namespace zntkit {
class KFbxMesh;
class KFbxNode;
}  // namespace zntkit

namespace zntkit::loader {

// Gives the record its materials and textures, and points the groups at them. There is one group for each
// material of the node, and a last one that takes the mesh's own colour.
void ConvertMaterials(const KFbxNode& node, const KFbxMesh& mesh, std::span<S3DTriangleGroup> groups,
                      S3DMesh& record);

}  // namespace zntkit::loader
