// Which class and which section reader each type of object gets.
#include "toolkit/geometry/binding/binding_operator.h"
#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/geometry/binding/implementation.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"
#include "toolkit/geometry/mesh/mesh.h"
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
#include "toolkit/object/object_meta_data.h"
#include "toolkit/readers/fbx/common/deformers.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/poses.h"
#include "toolkit/readers/fbx/common/shading.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/constraints/constraint.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/document/thumbnail.h"
#include "toolkit/scene/node/generic_node.h"
#include "toolkit/scene/node/pose.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit::fbx {
namespace {

// Null for an object that is left out, and for one that isn't new.
using ObjectReader = KFbxObject* (*)(ReadContext& context, const ObjectHeader& header);

// Connects the object to the header's document as a source and hands it back, so that a maker can
// return the result directly. The document must not be null.
KFbxObject* Attach(const ObjectHeader& header, KFbxObject* object) {
    header.document->ConnectSrcObject(object);
    return object;
}

void ReadPlainObject(ReadContext& context, KFbxObject& object) {
    context.ReadProperties(object);
}

// The object stays, whatever its reader makes of it.
template <class Object, auto kRead = ReadPlainObject>
KFbxObject* Make(ReadContext& context, const ObjectHeader& header) {
    // The reference and the name both come from the header. Without an object there is nothing to
    // read into, so the reader is skipped.
    Object* const object = CreateFromReference<Object>(context, header.name.CStr(), header.reference);
    if (object) kRead(context, *object);
    return Attach(header, object);
}

template <class Geometry, auto kRead>
void ReadWithProperties(ReadContext& context, Geometry& geometry) {
    // Properties come before the fields, so where both set the same value, the one from the fields
    // stays.
    context.ReadProperties(geometry);
    kRead(context, geometry);
}

// For the kinds that began as part of a model, and have had properties of their own only since they left it.
template <class Geometry, auto kRead>
KFbxObject* MakeOldGeometry(ReadContext& context, const ObjectHeader& header) {
    // The dialect is known only at run time, so both makers are compiled and one is picked for
    // each object. Where geometries aren't objects, just the fields are read and the properties
    // are left alone.
    return context.dialect.geometry.geometries_are_objects
               ? Make<Geometry, ReadWithProperties<Geometry, kRead>>(context, header)
               : Make<Geometry, kRead>(context, header);
}

// Takes the geometry sub-types that have no row of their own. They stay generic objects, and the
// dialect decides whether they are created as geometry or as a plain generic class.
KFbxObject* MakeOtherGeometry(ReadContext& context, const ObjectHeader& header) {
    return ReadGenericObject(
        context, header,
        context.dialect.geometry.geometries_are_objects ? ClassKind::kGeometry : ClassKind::kGeneric);
}

KFbxObject* MakeMaterial(ReadContext& context, const ObjectHeader& header) {
    // A key that is already in the map means that this material has been read. Null tells the
    // caller that nothing new came of it, and the earlier material stays untouched.
    if (context.objects.Find(header.key)) return nullptr;
    // A reference of another class is cast to null and so isn't used as a material's reference.
    return Attach(header, ReadMaterial(context, header.name.CStr(), header.sub_type,
                                       KFbxObjectCast<KFbxSurfaceMaterial>(header.reference)));
}

KFbxObject* MakePose(ReadContext& context, const ObjectHeader& header) {
    return Attach(header, ReadPose(context, header.sub_type, header.name.CStr()));
}

// Without a reference and without a template.
template <class Object>
KFbxObject* MakeBare(ReadContext& context, const ObjectHeader& header) {
    // Created straight from the manager: header.reference is ignored here, unlike in Make.
    Object* const object = Object::Create(&context.manager, header.name.CStr());
    if (object) context.ReadProperties(*object);
    return Attach(header, object);
}

// The class depends on both type and sub-type, so it is looked up at run time. A pair that leads
// to no constraint class is read as a generic object instead of being lost.
KFbxObject* MakeConstraint(ReadContext& context, const ObjectHeader& header) {
    const KFbxClassId class_id = context.manager.FindClassByFbxTypeNames(header.type, header.sub_type);
    if (!class_id.Is(KFbxConstraint::ClassId)) return ReadGenericObject(context, header);
    // Holds the object until ReadConstraint has succeeded. If that fails, the object is destroyed
    // with this owner and never reaches the document; on success, release() hands it over.
    Owned<KFbxObject> object(context.manager.CreateObject(class_id, header.name.CStr()));
    KFbxConstraint* const constraint = KFbxObjectCast<KFbxConstraint>(object.get());
    return constraint && ReadConstraint(context, *constraint) ? Attach(header, object.release()) : nullptr;
}

// Fills the settings that the scene already has, and returns null because no object is created.
// The unchecked cast relies on this reader's row being kInScenes: ReadObject has then made sure
// that the document is a scene. Using it in a row for any document would break that.
KFbxObject* ReadGlobalSettings(ReadContext& context, const ObjectHeader& header) {
    if (auto* settings = static_cast<KFbxScene*>(header.document)->GetGlobalSettings())
        context.ReadProperties(*settings);
    return nullptr;
}

KFbxObject* MakeGeneric(ReadContext& context, const ObjectHeader& header) {
    return ReadGenericObject(context, header);
}

// Leaves an object out on purpose. Without a row that leads here, ReadObject would fall back to a
// generic object.
KFbxObject* Skip(ReadContext& /*context*/, const ObjectHeader& /*header*/) {
    return nullptr;
}

// Matches every sub-type, so a row with it has to come after the rows for particular sub-types of
// the same type, or it would hide them.
constexpr char kAnySubType[] = "*";
// kInScenes rows are passed over when the document isn't a scene, and the search goes on with the
// rows below.
enum class Where { kAnywhere, kInScenes };

// One row of the table: what an object must match, and the function that reads it. Rows that don't
// name a place hold in any document.
struct ObjectType {
    std::string_view type;
    std::string_view sub_type;
    ObjectReader read;
    Where where = Where::kAnywhere;
};

// The first row that matches holds.
constexpr ObjectType kObjectTypes[] = {
    {"Geometry", "Mesh", MakeOldGeometry<KFbxMesh, ReadMesh>},
    {"Geometry", "Nurb", MakeOldGeometry<KFbxNurb, ReadNurb>},
    {"Geometry", "Patch", MakeOldGeometry<KFbxPatch, ReadPatch>},
    {"Geometry", "TrimNurbsSurface", MakeOldGeometry<KFbxTrimNurbsSurface, ReadTrimNurbsSurface>},
    {"Geometry", "NurbsSurface",
     Make<KFbxNurbsSurface, ReadWithProperties<KFbxNurbsSurface, ReadNurbsSurface>>},
    {"Geometry", "NurbsCurve", Make<KFbxNurbsCurve, ReadWithProperties<KFbxNurbsCurve, ReadNurbsCurve>>},
    {"Geometry", "Boundary", Make<KFbxBoundary>},
    {"Geometry", kAnySubType, MakeOtherGeometry},
    {"Material", kAnySubType, MakeMaterial},
    {"Texture", kAnySubType, Make<KFbxTexture, ReadTexture>},
    {"LayeredTexture", kAnySubType, Make<KFbxLayeredTexture, ReadLayeredTexture>},
    {"Video", kAnySubType, Make<KFbxVideo, ReadVideo>},
    {"Thumbnail", kAnySubType, Make<KFbxThumbnail, ReadThumbnailObject>},
    {"Deformer", "Skin", Make<KFbxSkin, ReadSkin>, Where::kInScenes},
    {"Deformer", "Cluster", Make<KFbxCluster, ReadCluster>, Where::kInScenes},
    {"Deformer", "VertexCacheDeformer", Make<KFbxVertexCacheDeformer>, Where::kInScenes},
    {"Deformer", kAnySubType, MakeGeneric, Where::kInScenes},
    {"Deformer", kAnySubType, Skip},
    {"Pose", kAnySubType, MakePose, Where::kInScenes},
    {"Pose", kAnySubType, Skip},
    {"GenericNode", kAnySubType, MakeBare<KFbxGenericNode>},
    {"Constraint", kAnySubType, MakeConstraint},
    {"ControlSetPlug", "ControlSetPlug", MakeBare<KFbxControlSetPlug>, Where::kInScenes},
    {"ControlSetPlug", kAnySubType, Skip, Where::kInScenes},
    {"Cache", kAnySubType, Make<KFbxCache, ReadCache>, Where::kInScenes},
    {"GlobalSettings", kAnySubType, ReadGlobalSettings, Where::kInScenes},
    {"ExposureControl", kAnySubType, Make<KFbxExposureControl>},
    {"Implementation", kAnySubType, Make<KFbxImplementation>},
    {"BindingTable", kAnySubType, Make<KFbxBindingTable, ReadBindingTable>},
    {"BindingOperator", kAnySubType, Make<KFbxBindingOperator, ReadBindingOperator>},
    {"Collection", kAnySubType, Make<KFbxCollection>},
    {"Document", kAnySubType, Make<KFbxDocument>},
    {"ObjectMetaData", kAnySubType, Make<KFbxObjectMetaData>},
};

}  // namespace

// Walks the table from the top and lets the first matching row read the object. A "Deformer" of
// sub-type "Skin" is read as a skin in a scene; in any other document the four scene rows are
// passed over and the Skip row leaves it out. "Cache" has only a scene row, so elsewhere it
// becomes a generic object. The result may be null, as it is for a skipped object or for the
// global settings.
KFbxObject* ReadObject(ReadContext& context, const ObjectHeader& header) {
    const bool in_scene = KFbxObjectCast<KFbxScene>(header.document) != nullptr;
    const std::string_view type = header.type;
    for (const ObjectType& row : kObjectTypes) {
        if (row.type == type && (row.sub_type == kAnySubType || row.sub_type == header.sub_type) &&
            (in_scene || row.where == Where::kAnywhere)) {
            return row.read(context, header);
        }
    }
    // Types without a matching row are kept as generic objects.
    return ReadGenericObject(context, header);
}

}  // namespace zntkit::fbx
