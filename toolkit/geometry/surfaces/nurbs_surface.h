#pragma once

#include "toolkit/geometry/surfaces/nurbs_grid.h"

namespace zntkit {

// The newer kind of NURBS surface. The nodes among its sources carry the curves that lie on it.
class KFbxNurbsSurface : public NurbsGrid {
    ZNT_OBJECT(KFbxNurbsSurface)

    AttributeType GetAttributeType() const override { return AttributeType::kNurbsSurface; }
    KString GetTypeName() const override { return "NurbsSurface"; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Lets go of this surface's nodes and connects copies of the other's.
    KFbxNurbsSurface& Copy(const KFbxNurbsSurface& other);
    void Reset() override;

    void SetFlipNormals(bool flip) { flip_normals_ = flip; }
    bool GetFlipNormals() const { return flip_normals_; }

    // A node is connected only once.
    void ConnectNode(KFbxNode* node);
    bool DisconnectNode(KFbxObject* node) { return DisconnectSrcObject(node); }

private:
    bool flip_normals_ = false;
};

}  // namespace zntkit
