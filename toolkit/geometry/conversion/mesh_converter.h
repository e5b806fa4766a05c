#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"

namespace zntkit {

class GridGeometry;
class KFBXSurfaceEvaluator;
class KFbxCluster;
class KFbxGeometry;
class KFbxManager;
class KFbxMesh;
class KFbxNode;
class KFbxNurb;
class KFbxNurbsSurface;
class KFbxPatch;
class KFbxSkin;
class KFbxWeightedLinkTable;

// Turns geometry into triangle meshes. What it creates belongs to the manager. An operation that can't be
// done answers false or null and changes nothing.
//
// A few numbers in a file can ask for any amount of surface points and skin weights, so one converter
// generates no more of them than limits::kMaxGeneratedGeometryBytes. Use the same one for a whole scene.
class KFbxMeshConverter {
public:
    explicit KFbxMeshConverter(KFbxManager* manager) : manager_(manager) {}

    // Replacing a node's geometry. The curves of the shapes move along, and the old geometry is destroyed
    // unless another node still carries it.

    // For a mesh, a patch, and both kinds of NURBS surface.
    bool TriangulateInPlace(KFbxNode* node);
    bool ConvertNurbsSurfaceToNurbInPlace(KFbxNode* node);
    bool ReplaceNodeGeometry(KFbxNode* node, KFbxGeometry* geometry);

    // New geometry

    // Polygons of fewer than three corners are left out.
    KFbxMesh* TriangulateMesh(const KFbxMesh* mesh);
    // Two triangles for each cell of the evaluated grid, with normals and UVs, the shapes and the first skin.
    KFbxMesh* TriangulatePatch(const KFbxPatch* patch);
    KFbxMesh* TriangulateNurb(const KFbxNurb* nurb);
    // All weights become 1. U and V change places unless the surface flips its normals.
    KFbxNurb* ConvertNurbsSurfaceToNurb(const KFbxNurbsSurface* surface);
    // With `swap_uv`, the shapes and trim curves follow; the first skin does with `remap_clusters`.
    KFbxNurbsSurface* CopyNurbsSurface(const KFbxNurbsSurface* surface, bool swap_uv, bool remap_clusters);

    // Gives every polygon vertex a control point of its own, so that normals can be mapped by control point.
    // The mesh and each of its shapes must have one normal per polygon vertex.
    bool SplitPointsPerPolygonVertex(KFbxMesh* mesh);

    // One new cluster for each, with its weights carried from the table's source side to its destination
    // side, which is normalised on the way. The first cluster's link mode holds for all.
    std::vector<KFbxCluster*> ConvertClusters(std::span<KFbxCluster* const> clusters, int old_point_count,
                                              int new_point_count, KFbxWeightedLinkTable& table);

private:
    // False, with nothing spent, when the budget doesn't cover it.
    bool Spend(std::int64_t count, std::int64_t bytes_each);
    static std::vector<KFbxCluster*> ListClusters(const KFbxSkin& skin);
    bool SpendOnClusters(const KFbxSkin& skin, const KFbxWeightedLinkTable& table);
    KFbxMesh* TriangulateNurbsSurface(const KFbxNurbsSurface* surface);
    KFbxMesh* Tessellate(const GridGeometry& surface, KFBXSurfaceEvaluator& evaluator);
    void ConvertSkins(const KFbxSkin& skin, KFbxMesh& mesh, KFbxWeightedLinkTable& table);

    KFbxManager* manager_;
    Allowance generated_bytes_{limits::kMaxGeneratedGeometryBytes};
};

}  // namespace zntkit
