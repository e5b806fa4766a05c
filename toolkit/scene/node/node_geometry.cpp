// The geometry that a node carries, and the materials that it is shaded with.
#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {

KFbxGeometry* KFbxNode::GetGeometry() const {
    KFbxNodeAttribute* attribute = GetNodeAttribute();
    // The type test makes the cast valid. A node with no attribute, or with one of another kind,
    // has no geometry.
    return attribute && IsGeometryType(attribute->GetAttributeType()) ? static_cast<KFbxGeometry*>(attribute)
                                                                      : nullptr;
}

int KFbxNode::AddMaterial(KFbxSurfaceMaterial* material) {
    // A material that is connected already is refused with -1, not answered with its index.
    if (IsConnectedSrcObject(material) || !ConnectSrcObject(material)) return -1;
    // Counts on a new connection being added last: the third material gets index 2.
    return GetMaterialCount() - 1;
}

int KFbxNode::GetMaterialCount() const {
    return GetSrcCount<KFbxSurfaceMaterial>();
}

KFbxSurfaceMaterial* KFbxNode::GetMaterial(int index) const {
    return GetSrc<KFbxSurfaceMaterial>(index);
}

int KFbxNode::GetMaterialIndex(TextView name) const {
    // Ends at the null that GetMaterial gives past the last index. Of several materials with the
    // name, the first wins.
    for (int index = 0; const KFbxSurfaceMaterial* material = GetMaterial(index); ++index) {
        if (material->GetNameString().Compare(name) == 0) return index;
    }
    return -1;
}

void KFbxNode::RemoveAllMaterials() {
    RootProperty.DisconnectAllSrcObjectsByClass(KFbxSurfaceMaterial::ClassId);
}

}  // namespace zntkit
