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
namespace {

// Files of this very version come in both generations.
constexpr int kFirstVersionWithDefinitions = 5800;

constexpr fbx::Dialect kDialect{
    .read_properties = fbx5::ReadProperties,
    .has_documents = false,
    .descriptions_have_properties = false,
    .has_timeline_span = false,
    .keeps_markers_without_block = false,
    .convert_camera_name = fbx5::FixProducerCameraName,
    .has_later_layer_elements = false,
    .layers_may_leave_gaps = true,
};

// A model's geometry has no name of its own, so its deformers are connected to the model.
KFbxObject* RedirectDeformer(const KFbxObject& source, KFbxObject& destination) {
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&destination);
    return node && node->GetGeometry() && source.IsA(BuiltInClass::KFbxDeformer) ? node->GetNodeAttribute()
                                                                                 : &destination;
}

// What both generations keep beside their models.
void ReadCommonSections(fbx::ReadContext& context) {
    if (context.IsOn(fbx_option::kGobo)) fbx5::ReadGobos(context);
    fbx5::ReadSceneGenericPersistence(context);
}

void ReadLegacyScene(fbx::ReadContext& context) {
    fbx5::ReadModelList(context);
    context.objects.Replace(fbx::kRootNodeName, *context.scene->GetRootNode());
    fbx5::ConnectBackgroundTextures(context);
    if (context.IsOn(fbx_option::kTexture)) fbx5::ReadMediaSection(context);
    if (context.IsOn(fbx_option::kCharacter)) fbx5::ReadCharacters(context);
    ReadCommonSections(context);
    if (context.IsOn(fbx_option::kGlobalSettings)) fbx5::ReadGlobalSettings(context);
}

bool ReadConnectedScene(fbx::ReadContext& context) {
    KFbxScene& scene = *context.scene;
    std::vector<KString> object_types;
    if (!fbx::ReadDefinitions(context, object_types) || !fbx5::ReadObjects(context, object_types))
        return false;
    context.objects.Replace(fbx::kRootNodeName, *scene.GetRootNode());
    fbx::AdoptCamerasAndSwitcher(context);
    ReadCommonSections(context);
    fbx::ReadSceneSettings(context);
    if (!fbx::ReadConnections(context, {.basic = true, .redirect = RedirectDeformer})) return false;

    scene.ConvertMaterialElements();
    scene.FillTextureLayerElements();
    scene.FixInheritType(scene.GetRootNode());
    return true;
}

}  // namespace

KFbxReaderFbx::KFbxReaderFbx(KFbxManager& manager, KFbxImporter& importer)
    : FbxReaderBase(manager, importer, kDialect) {}

bool KFbxReaderFbx::FillOptions(fbx::ReadContext& context, bool parse_file) {
    KFbx& file = context.file;
    if (file.ProjectGetCurrentSection() >= 0) {
        if (parse_file) fbx5::ScanContent(context);
        return parse_file;
    }
    if (fbx::ReadSummary(context)) return true;
    if (!parse_file || !file.ProjectOpenMainSection()) return false;
    {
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
    fbx::ReadContext context(kDialect, *this, GetImporter(), *file);
    context.options = stored.get();
    if (const std::optional<int> section = fbx::ReadSummary(context)) {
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
    file.SetLegacyPropertyFlag(
        version < kFirstVersionWithDefinitions ||
        (version == kFirstVersionWithDefinitions && file.FieldGetInstanceCount("Definitions") == 0));
}

bool KFbxReaderFbx::ReadSections(fbx::ReadContext& context) {
    KFbxScene& scene = *context.scene;
    fbx::ReadSwitcherSection(context);
    context.file.FieldListRewind();
    if (context.file.GetLegacyPropertyFlag()) {
        ReadLegacyScene(context);
    } else if (!ReadConnectedScene(context)) {
        return false;
    }

    // Only now is it known who uses what. Materials go last, since their textures tell them apart.
    fbx5::MergeDuplicateTextures(scene);
    fbx5::ConnectTexturesToMaterials(scene);
    fbx5::MergeDuplicateMaterials(scene);

    if (!fbx5::ReadTakes(context)) return false;
    fbx::ResolveCameraSwitcherIndexes(scene);
    return true;
}

}  // namespace zntkit
