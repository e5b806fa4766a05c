#pragma once

#include "toolkit/readers/obj/corner_table.h"
#include "toolkit/readers/obj/model.h"
#include "toolkit/readers/obj/normal_completer.h"

namespace zntkit {

class KFbxMesh;
class KFbxNode;

namespace obj {

// Makes meshes of a model's groups, with one control point for each distinct corner.
class MeshBuilder {
public:
    explicit MeshBuilder(Model& model)
        : model_(model), normals_(model.vertices), corners_(model.vertices.positions.size()) {}

    // Gives the node its mesh and its materials, and uses the group up. False when it is too large for a
    // mesh.
    bool Build(KFbxObjGroup group, KFbxNode& node);

private:
    bool StorePolygons(KFbxObjGroup& group, KFbxMesh& mesh);
    bool StorePointsAndNormals(KFbxMesh& mesh) const;
    bool StoreUVs(KFbxMesh& mesh) const;
    bool StoreMaterials(const KFbxObjGroup& group, KFbxMesh& mesh, KFbxNode& node) const;
    bool StoreTextures(const KFbxObjGroup& group, KFbxMesh& mesh) const;

    Model& model_;
    NormalCompleter normals_;
    CornerTable corners_;
};

}  // namespace obj
}  // namespace zntkit
