/*
 * Copies a NURBS surface along with clones of its connected nodes, resets it, and connects further
 * nodes to it.
 */
#include "toolkit/geometry/surfaces/nurbs_surface.h"

#include "toolkit/scene/node/node.h"

namespace zntkit {

KFbxObject* KFbxNurbsSurface::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [this](KFbxNurbsSurface& clone) { clone.Copy(*this); });
}

KFbxNurbsSurface& KFbxNurbsSurface::Copy(const KFbxNurbsSurface& other) {
    // Copying onto itself would disconnect the nodes first and then find none left to clone.
    if (&other == this) return *this;
    CopyNurbsGrid(other);
    flip_normals_ = other.flip_normals_;

    // This has to come before the loop, or the fresh clones would be disconnected too.
    RootProperty.DisconnectAllSrcObjectsByClass(KFbxNode::ClassId);
    for (const KFbxNode* node : other.Sources<KFbxNode>())
        ConnectNode(node->TypedClone(nullptr, CloneType::kCopy));
    KFbxGeometry::Copy(other);
    return *this;
}

void KFbxNurbsSurface::Reset() {
    NurbsGrid::Reset();
    flip_normals_ = false;
}

void KFbxNurbsSurface::ConnectNode(KFbxNode* node) {
    if (!IsConnectedSrcObject(node)) ConnectSrcObject(node);
}

}  // namespace zntkit
