/*
 * Gives the class registry a creator for the geometry classes that can be made at run time, from
 * deformers, meshes and surfaces to images, materials and user interface objects. A single call to
 * RegisterGeometryClasses goes through the whole list and then hands over the companion functions
 * of KFbxBindingOperator. A new class needs both its header above and a line in the list; a
 * forgotten line still compiles, and the class then gets no creator here.
 */
#include "toolkit/geometry/registration.h"

#include "toolkit/geometry/binding/binding_operator.h"
#include "toolkit/geometry/binding/implementation.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"
#include "toolkit/geometry/images/image.h"
#include "toolkit/geometry/images/image_converter.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/preview/preview_generator.h"
#include "toolkit/geometry/preview/ui_objects.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/render_setup.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/geometry/surfaces/boundary.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/geometry/surfaces/trim_nurbs_surface.h"
#include "toolkit/geometry/weighted_map.h"
#include "toolkit/object/class_registry.h"

namespace zntkit {

void RegisterGeometryClasses() {
    // One line per class, in alphabetical order.
    RegisterCreator<KFbxBindingOperator>();
    RegisterCreator<KFbxBindingTable>();
    RegisterCreator<KFbxBoundary>();
    RegisterCreator<KFbxCache>();
    RegisterCreator<KFbxCameraManipulator>();
    RegisterCreator<KFbxCluster>();
    RegisterCreator<KFbxDeformer>();
    RegisterCreator<KFbxEnvironment>();
    RegisterCreator<KFbxExposureControl>();
    RegisterCreator<KFbxGeometry>();
    RegisterCreator<KFbxGeometryBase>();
    RegisterCreator<KFbxGeometryWeightedMap>();
    RegisterCreator<KFbxImage>();
    RegisterCreator<KFbxImageConverter>();
    RegisterCreator<KFbxImplementation>();
    RegisterCreator<KFbxLayerContainer>();
    RegisterCreator<KFbxLayeredTexture>();
    RegisterCreator<KFbxMesh>();
    RegisterCreator<KFbxNurb>();
    RegisterCreator<KFbxNurbsCurve>();
    RegisterCreator<KFbxNurbsSurface>();
    // The bases KFbxPreviewGenerator and KFbxThumbnailGenerator have no line: Generate is still
    // pure virtual in them, so they cannot be instantiated.
    RegisterCreator<KFbxObjectThumbnailGenerator>();
    RegisterCreator<KFbxPatch>();
    RegisterCreator<KFbxProceduralGeometry>();
    RegisterCreator<KFbxRawImage>();
    RegisterCreator<KFbxShadingNode>();
    // A base class is listed too where it can stand alone. This one is the base of materials and
    // textures, and KFbxSurfaceMaterial likewise has a line beside Lambert and Phong.
    RegisterCreator<KFbxShadingObject>();
    RegisterCreator<KFbxShape>();
    RegisterCreator<KFbxSkin>();
    RegisterCreator<KFbxSubDeformer>();
    RegisterCreator<KFbxSurfaceLambert>();
    RegisterCreator<KFbxSurfaceMaterial>();
    RegisterCreator<KFbxSurfacePhong>();
    RegisterCreator<KFbxSwatchScene>();
    RegisterCreator<KFbxTexture>();
    RegisterCreator<KFbxTiledImage>();
    RegisterCreator<KFbxTrimNurbsSurface>();
    // KFbxUIObject, the base of this class and the next, is left out, so just the derived classes
    // get creators.
    RegisterCreator<KFbxUIDefinition>();
    RegisterCreator<KFbxUIWidgetDefinition>();
    RegisterCreator<KFbxVertexCacheDeformer>();
    RegisterCreator<KFbxVideo>();

    // The register function and its counterpart are passed as pointers; neither is called at this
    // point.
    class_registry::SetCompanionTable(
        {KFbxBindingOperator::RegisterFunctions, KFbxBindingOperator::UnregisterFunctions});
}

}  // namespace zntkit
