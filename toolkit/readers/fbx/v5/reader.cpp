/*
 * Drives the reading of a whole file of this generation. When the main section opens, its version
 * and contents decide whether the file counts as legacy, and that flag later picks one of two
 * sequences of sections. Legacy files get their tree from the models themselves, while the others
 * read definitions, objects and then connections. Both sequences end by merging duplicates and
 * reading the takes. The summary is handled apart from this, to fill the import options or to
 * write it anew.
 */
#include "toolkit/readers/fbx/v5/reader.h"

#include <algorithm>

#include "toolkit/core/scope_exit.h"
#include "toolkit/readers/fbx/common/connections.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/summary.h"
#include "toolkit/readers/fbx/v5/characters.h"
#include "toolkit/readers/fbx/v5/material_textures.h"
#include "toolkit/readers/fbx/v5/media.h"
#include "toolkit/readers/fbx/v5/merging.h"
#include "toolkit/readers/fbx/v5/model_list.h"
#include "toolkit/readers/fbx/v5/objects.h"
#include "toolkit/readers/fbx/v5/properties.h"
#include "toolkit/readers/fbx/v5/settings.h"
#include "toolkit/readers/fbx/v5/summary.h"
#include "toolkit/readers/fbx/v5/takes.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {

// Sets the shared readers to this generation's conventions and gives them its callbacks. Being
// constant-initialized, it is ready before any dynamic initializer runs.
constinit const fbx::Dialect fbx5::kDialect{
    .syntax = {.bulk_values = fbx::BulkValues::kLists,
               .object_keys = fbx::ObjectKeys::kNames,
               .hidden_flag_case = fbx::LetterCase::kIgnored,
               .patch_type_case = fbx::LetterCase::kIgnored},
    .blocks = {.read_properties = fbx5::ReadProperties, .read_blob = nullptr},
    .documents = {.reads_any_document = false,
                  .summary_reads_scene_info = true,
                  .descriptions_read_properties = false},
    .settings = {.fog_color_reads_alpha = false,
                 .reads_timeline_span = false,
                 .keeps_markers_without_block = false,
                 .convert_camera_name = fbx5::FixProducerCameraName},
    .objects = {.poses_read_properties = false,
                .associate_model_defaults_to_identity = false,
                .binding_tables_read_files = true},
    .geometry = {.geometries_are_objects = false,
                 .reads_later_layer_elements = false,
                 .keeps_textures_without_ids = false,
                 .layers_may_leave_gaps = true},
};

namespace {

// Files of this very version come in both generations.
constexpr int kFirstVersionWithDefinitions = 5800;

// A model's geometry has no name of its own, so its deformers are connected to the model.
KFbxObject* RedirectDeformer(const KFbxObject& source, KFbxObject& destination) {
    // A skin connected to a model with geometry ends up on the model's attribute. A model without
    // geometry, and a source that is no deformer, keep the destination that the file names.
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&destination);
    return node && node->GetGeometry() && source.IsA(BuiltInClass::KFbxDeformer) ? node->GetNodeAttribute()
                                                                                 : &destination;
}

// The last steps of both generations.
bool MergeSharedAndReadTakes(fbx::ReadContext& context) {
    KFbxScene& scene = *context.scene;
    // Only now is it known who uses what. Materials go last, since their textures tell them apart.
    fbx5::MergeDuplicateTextures(scene);
    // Has to stand between the two merges: materials are compared by the addresses of their
    // textures, so equal ones match only when they already share the surviving textures.
    fbx5::ConnectTexturesToMaterials(scene);
    fbx5::MergeDuplicateMaterials(scene);
    if (!fbx5::ReadTakes(context)) return false;
    fbx::ResolveCameraSwitcherIndexes(scene);
    return true;
}

// The sections of a legacy file, in their order.
bool ReadLegacySections(fbx::ReadContext& context) {
    fbx::ReadSwitcherSection(context);
    // Looking for the switcher moves through the fields, so the search for models starts again
    // from the first one.
    context.file.FieldListRewind();
    fbx5::ReadModelList(context);
    // From here on the name of the root finds the scene's own root node, even if a model was
    // entered under that name.
    context.objects.Replace(fbx::kRootNodeName, *context.scene->GetRootNode());
    // Needs the cameras and textures that the model list has just created, and so do the clips,
    // which are handed to objects that name them.
    fbx5::ConnectBackgroundTextures(context);
    if (context.IsOn(fbx_option::kTexture)) fbx5::ReadMediaSection(context);
    if (context.IsOn(fbx_option::kCharacter)) fbx5::ReadCharacters(context);
    if (context.IsOn(fbx_option::kGobo)) fbx5::ReadGobos(context);
    fbx5::ReadSceneGenericPersistence(context);
    if (context.IsOn(fbx_option::kGlobalSettings)) fbx5::ReadGlobalSettings(context);
    return MergeSharedAndReadTakes(context);
}

// The sections of a file with "Definitions", in their order.
bool ReadConnectedSections(fbx::ReadContext& context) {
    KFbxScene& scene = *context.scene;
    std::vector<KString> object_types;
    fbx::ReadSwitcherSection(context);
    context.file.FieldListRewind();
    // The list of types that is filled here tells ReadObjects what to expect, so the definitions
    // have to come first.
    if (!fbx::ReadDefinitions(context, object_types)) return false;
    if (!fbx5::ReadObjects(context, object_types)) return false;
    // Must precede the connections, which may name the root as their destination.
    context.objects.Replace(fbx::kRootNodeName, *scene.GetRootNode());
    fbx::AdoptCamerasAndSwitcher(context);
    if (context.IsOn(fbx_option::kGobo)) fbx5::ReadGobos(context);
    fbx5::ReadSceneGenericPersistence(context);
    fbx::ReadSceneSettings(context);
    // A failure here ends the reading before the steps below, which work on a connected scene.
    if (!fbx::ReadConnections(context, {.basic = true, .redirect = RedirectDeformer})) return false;
    scene.ConvertMaterialElements();
    scene.FillTextureLayerElements();
    scene.FixInheritType(scene.GetRootNode());
    return MergeSharedAndReadTakes(context);
}

}  // namespace

KFbxReaderFbx::KFbxReaderFbx(KFbxManager& manager, KFbxImporter& importer)
    : FbxReaderBase(manager, importer, fbx5::kDialect) {}

bool KFbxReaderFbx::FillOptions(fbx::ReadContext& context, bool parse_file) {
    KFbx& file = context.file;
    // With a section already open, the summary is not tried: the content is scanned if the caller
    // allows parsing, and otherwise the options stay unfilled.
    if (file.ProjectGetCurrentSection() >= 0) {
        if (parse_file) fbx5::ScanContent(context);
        return parse_file;
    }
    if (fbx::ReadSummary(context)) return true;
    if (!parse_file || !file.ProjectOpenMainSection()) return false;
    {
        // The inner block makes the section close before the summary is written, and also if the
        // scan throws.
        const ScopeExit close([&] { file.ProjectCloseSection(); });
        fbx5::ScanContent(context);
    }
    // This spares the next reader the scan, but only a stream that the caller opened for writing takes it.
    fbx5::WriteSummary(file, *context.options, context.options->GetDocumentInfo(), /*overwrite=*/false);
    return true;
}

bool KFbxReaderFbx::RewriteSummary(const KFbxStreamOptionsFbxReader& options) {
    KFbx* const file = GetFile();
    if (!file || file->ProjectGetCurrentSection() >= 0) return false;
    const Owned<KFbxStreamOptionsFbxReader> stored(KFbxStreamOptionsFbxReader::Create(&GetManager(), ""));
    if (!stored) return false;
    fbx::ReadContext context(fbx5::kDialect, *this, GetImporter(), *file);
    // ReadSummary fills the options of the context, so a temporary object receives what the file
    // holds and the caller's options stay untouched.
    context.options = stored.get();
    if (const std::optional<int> section = fbx::ReadSummary(context)) {
        // The number of takes stays that of the file. With three stored and five given, the first
        // three are replaced; with two given, the third keeps its stored values.
        std::copy_n(options.take_infos.begin(),
                    std::min(options.take_infos.size(), stored->take_infos.size()),
                    stored->take_infos.begin());
        const bool ends_the_file = *section == 0;
        fbx5::WriteSummary(*file, *stored, options.GetDocumentInfo(), ends_the_file);
    }
    return false;
}

void KFbxReaderFbx::MainSectionOpened(KFbx& file) {
    const int version = file.ProjectGetSectionVersion(0);
    // Version 5799 is legacy and 5801 is not, whatever they contain. At exactly 5800 the presence
    // of "Definitions" decides. ReadSections and ReadModel both go by this flag, so it has to be
    // set before either runs.
    file.SetLegacyPropertyFlag(
        version < kFirstVersionWithDefinitions ||
        (version == kFirstVersionWithDefinitions && file.FieldGetInstanceCount("Definitions") == 0));
}

bool KFbxReaderFbx::ReadSections(fbx::ReadContext& context) {
    return context.file.GetLegacyPropertyFlag() ? ReadLegacySections(context)
                                                : ReadConnectedSections(context);
}

}  // namespace zntkit
