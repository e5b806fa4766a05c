#include "toolkit/geometry/registration.h"

#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/geometry/weighted_map.h"

namespace zntkit {

void RegisterGeometryClasses() {
    // One line per class, in alphabetical order.
    RegisterCreator<KFbxCluster>();
    RegisterCreator<KFbxDeformer>();
    RegisterCreator<KFbxGeometry>();
    RegisterCreator<KFbxGeometryBase>();
    RegisterCreator<KFbxGeometryWeightedMap>();
    RegisterCreator<KFbxLayerContainer>();
    RegisterCreator<KFbxLayeredTexture>();
    RegisterCreator<KFbxMesh>();
    RegisterCreator<KFbxProceduralGeometry>();
    RegisterCreator<KFbxShadingNode>();
    RegisterCreator<KFbxShadingObject>();
    RegisterCreator<KFbxShape>();
    RegisterCreator<KFbxSkin>();
    RegisterCreator<KFbxSubDeformer>();
    RegisterCreator<KFbxSurfaceLambert>();
    RegisterCreator<KFbxSurfaceMaterial>();
    RegisterCreator<KFbxSurfacePhong>();
    RegisterCreator<KFbxTexture>();
    RegisterCreator<KFbxVideo>();
}

}  // namespace zntkit
