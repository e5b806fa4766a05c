/*
 * Reads the sections of a version 6 file in the order in which they depend on each other. The
 * definitions yield the object types, the objects fill the map, and the connections look up their
 * ends in it. Steps that need a scene are left out when the document is not one. A section that
 * fails ends the reading, so the scene is completed only after all of them have succeeded.
 */
#include "toolkit/readers/fbx/v6/reader.h"

#include "toolkit/geometry/conversion/layer_texture_converter.h"
#include "toolkit/readers/fbx/common/connections.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/v6/objects.h"
#include "toolkit/readers/fbx/v6/properties.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {

// Constant initialization makes the table ready before any dynamic initialization runs, so code in
// other source files can refer to it at any time.
constinit const fbx::Dialect fbx6::kDialect{
    .syntax = {.bulk_values = fbx::BulkValues::kLists,
               .object_keys = fbx::ObjectKeys::kNames,
               .hidden_flag_case = fbx::LetterCase::kIgnored,
               .patch_type_case = fbx::LetterCase::kIgnored},
    .blocks = {.read_properties = fbx6::ReadPropertiesAndFlags, .read_blob = fbx6::ReadBlob},
    .documents = {.reads_any_document = true,
                  .summary_reads_scene_info = true,
                  .descriptions_read_properties = true},
    .settings = {.fog_color_reads_alpha = false,
                 .reads_timeline_span = true,
                 .keeps_markers_without_block = true,
                 .convert_camera_name = nullptr},
    .objects = {.poses_read_properties = false,
                .associate_model_defaults_to_identity = false,
                .binding_tables_read_files = true},
    .geometry = {.geometries_are_objects = false,
                 .reads_later_layer_elements = true,
                 .keeps_textures_without_ids = false,
                 .layers_may_leave_gaps = false},
};

namespace {

// A model's attribute has no name of its own, so what is meant for it is connected to the model.
KFbxObject* RedirectConnectionTarget(const KFbxObject& source, KFbxObject& destination) {
    // Deformers and weighted maps go to the attribute of any node, textures only if the node holds
    // a light. A texture connected to a model with a mesh thus stays with the node, while one
    // connected to a light's model goes to the light's side.
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&destination);
    const bool for_attribute = node && (source.IsA(BuiltInClass::KFbxDeformer) ||
                                        source.IsA(BuiltInClass::KFbxGeometryWeightedMap) ||
                                        (source.IsA(BuiltInClass::KFbxTexture) && node->GetLight()));
    return for_attribute ? node->GetNodeAttributeByIndex(0) : &destination;
}

void ReadDocumentName(fbx::ReadContext& context) {
    const FieldBlock block{context.file, "Document"};
    // Without the "Document" block the initial name is set all the same, to an empty one.
    context.document->SetInitialName(block ? context.file.FieldReadNamedString("Name") : "");
}

// Works on the scene as a whole, so it has to wait until the connections have joined the objects
// and the takes are read.
void CompleteScene(KFbxScene& scene) {
    scene.ConvertMaterialElements();
    scene.FillTextureLayerElements();
    scene.FixInheritType(scene.GetRootNode());
    fbx::ResolveCameraSwitcherIndexes(scene);
    fbx::RebuildTrimRegions(scene);
    KFbxLayerTextureConverter(scene.GetManager()).ConvertScene(&scene);
}

}  // namespace

KFbxReaderFbx6::KFbxReaderFbx6(KFbxManager& manager, KFbxImporter& importer)
    : FbxReaderBase(manager, importer, fbx6::kDialect) {}

bool KFbxReaderFbx6::ReadSections(fbx::ReadContext& context) {
    KFbxScene* const scene = context.scene;
    std::vector<KString> object_types;
    ReadDocumentName(context);
    fbx::ReadReferences(context);
    if (!fbx::ReadDefinitions(context, object_types)) return false;
    if (scene) fbx::ReadSwitcherSection(context);
    // The sections before may have left the file at any field; the search for the objects starts
    // again from the first.
    context.file.FieldListRewind();
    // The placement is a member, so what one camera leaves there outlasts the object that set it.
    if (!fbx6::ReadObjects(context, object_types, last_camera_)) return false;
    if (scene) {
        // Done after the objects, so that the root's name leads to the scene's own root node even
        // if an object of the file was entered under it. The connections below rely on this.
        context.objects.Replace(fbx::kRootNodeName, *scene->GetRootNode());
        fbx::AdoptCamerasAndSwitcher(context);
        fbx::ReadSceneSettings(context);
    }
    if (!fbx::ReadConnections(context, {.redirect = RedirectConnectionTarget})) return false;
    if (!fbx::ReadTakes(context)) return false;
    if (scene) CompleteScene(*scene);
    return true;
}

}  // namespace zntkit
