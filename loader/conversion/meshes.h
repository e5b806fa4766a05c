#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "toolkit/core/memory.h"
#include "znt/records.h"

namespace zntkit {
class KFbxMesh;
class KFbxNode;
}  // namespace zntkit

namespace zntkit::loader {

class MeshTriangulation;

// Each fills a new record, all but its matrix, from a node that carries a mesh, whose polygons are cut as
// `triangulation` says. Every array goes into the record as soon as it is made, so the record's frame can
// free what exhaustion leaves half done.
void ConvertMeshGroups(KFbxNode& node, const MeshTriangulation& triangulation, bool bounding_box,
                       S3DMesh& record);
void ConvertMeshIndexed(KFbxNode& node, const MeshTriangulation& triangulation, bool bounding_box,
                        S3DMesh& record);

void StoreBoundingBox(KFbxMesh& mesh, S3DMesh& record);

// Where each group's triangles start in a record of the group layout, which keeps no empty groups. Nothing
// when the record's groups don't have these counts.
std::optional<HookVector<S3DTriangle*>> FindGroupTriangles(const S3DMesh& record,
                                                           std::span<const std::uint32_t> triangle_counts);

}  // namespace zntkit::loader
