/*
 * Drives the reading of a version 7 file: the header is parsed while the project opens, then
 * ReadSections takes the sections in a fixed order, since later ones refer to what earlier ones
 * put into the context. The header's document info travels apart from them. OpenProject keeps it
 * in header_info_, FillOptions gives the options a copy, and DocumentPrepared hands the original
 * to the document.
 */
#include "toolkit/readers/fbx/v7/reader.h"

#include "toolkit/readers/fbx/common/connections.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/v7/documents.h"
#include "toolkit/readers/fbx/v7/embedding.h"
#include "toolkit/readers/fbx/v7/objects.h"
#include "toolkit/readers/fbx/v7/properties.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {

constinit const fbx::Dialect fbx7::kDialect{
    .syntax = {.bulk_values = fbx::BulkValues::kArrays,
               .object_keys = fbx::ObjectKeys::kIds,
               .hidden_flag_case = fbx::LetterCase::kExact,
               .patch_type_case = fbx::LetterCase::kExact},
    .blocks = {.read_properties = fbx7::ReadObjectProperties, .read_blob = fbx7::ReadBlob},
    .documents = {.reads_any_document = true,
                  .summary_reads_scene_info = false,
                  .descriptions_read_properties = true},
    .settings = {.fog_color_reads_alpha = true,
                 .reads_timeline_span = true,
                 .keeps_markers_without_block = false,
                 .convert_camera_name = fbx::ConvertCameraName},
    .objects = {.poses_read_properties = true,
                .associate_model_defaults_to_identity = true,
                .binding_tables_read_files = false},
    .geometry = {.geometries_are_objects = true,
                 .reads_later_layer_elements = true,
                 .keeps_textures_without_ids = true,
                 .layers_may_leave_gaps = false},
};

namespace {

constexpr fbx::ConnectionSyntax kConnectionSyntax{.field_name = "C"};

// The header of version 7 describes the document too.
class KFbx7FileHeaderInfo final : public KFbxFileHeaderInfo {
public:
    KFbx7FileHeaderInfo(KFbxReader& reader, KFbxImporter& importer) : reader_(reader), importer_(importer) {}

    void Reset() override {
        KFbxFileHeaderInfo::Reset();
        document_info.reset();
    }

    // Whatever ReadSceneInfo returns, even null, the header counts as read, so a missing
    // "SceneInfo" doesn't keep the file from opening.
    bool ReadExtendedHeaderInformation(KFbx& file) override {
        fbx::ReadContext context(fbx7::kDialect, reader_, importer_, file);
        document_info.reset(fbx::ReadSceneInfo(context));
        return true;
    }

    Owned<KFbxDocumentInfo> document_info;

private:
    KFbxReader& reader_;
    KFbxImporter& importer_;
};

void CompleteScene(KFbxScene& scene) {
    scene.FillTextureLayerElements();
    scene.FixInheritType(scene.GetRootNode());
    fbx::ResolveCameraSwitcherIndexes(scene);
    fbx::RebuildTrimRegions(scene);
}

}  // namespace

KFbxReaderFbx7::KFbxReaderFbx7(KFbxManager& manager, KFbxImporter& importer)
    : FbxReaderBase(manager, importer, fbx7::kDialect) {}

KFbxReaderFbx7::~KFbxReaderFbx7() {
    KeepHeaderInfo(nullptr);
}

// The weak pointer reads as null once the manager has destroyed the object, so nothing is
// destroyed twice. Passing null just drops what is held.
void KFbxReaderFbx7::KeepHeaderInfo(KFbxDocumentInfo* info) {
    if (header_info_) header_info_->Destroy();
    header_info_ = info;
}

bool KFbxReaderFbx7::OpenProject(KFbx& file, const KString& path, KFbxFileHeaderInfo& header) {
    file.SetFbx7Enabled(true);
    KFbx7FileHeaderInfo extended(*this, GetImporter());
    // The base fills `extended` in place of the caller's header. If it fails, that header and the
    // info kept from an earlier file stay as they were.
    if (!FbxReaderBase::OpenProject(file, path, extended)) return false;
    // Released here because the assignment below copies just the base part of the header, and
    // `extended` would destroy the info on return.
    KeepHeaderInfo(extended.document_info.release());
    header = extended;
    return true;
}

bool KFbxReaderFbx7::FillOptions(fbx::ReadContext& context, bool parse_file) {
    // A clone, as the original is still to be given to the document in DocumentPrepared.
    if (header_info_) context.options->SetDocumentInfo(header_info_->TypedClone(nullptr, CloneType::kCopy));
    return FbxReaderBase::FillOptions(context, parse_file);
}

void KFbxReaderFbx7::DocumentPrepared(KFbxDocument& document) {
    if (header_info_) document.SetDocumentInfo(header_info_.Get());
    // Cleared without Destroy, since the document has the info now. A document prepared later gets
    // none until another file is opened.
    header_info_ = nullptr;
}

bool KFbxReaderFbx7::ReadSections(fbx::ReadContext& context) {
    KFbxScene* const scene = context.scene;
    std::vector<KString> object_types;
    // Id 0 has to lead to the root node before objects and connections are read, as they may name
    // it.
    if (scene) context.objects.Replace(fbx7::kRootNodeId, *scene->GetRootNode());
    if (!fbx7::ReadDocuments(context)) return false;
    fbx::ReadReferences(context);
    if (!fbx::ReadDefinitions(context, object_types)) return false;
    if (scene) fbx::ReadSwitcherSection(context);
    if (!fbx7::ReadObjects(context, std::move(object_types))) return false;
    if (scene) fbx::ReadSceneSettings(context);
    // Connections name objects by id, so the objects must be in the map by now.
    if (!fbx::ReadConnections(context, kConnectionSyntax)) return false;
    // Only the connections tell which models are cameras.
    if (scene) fbx::AdoptCamerasAndSwitcher(context);
    if (!fbx::ReadTakes(context)) return false;
    fbx7::ReadEmbedding(context);
    if (scene) CompleteScene(*scene);
    return true;
}

}  // namespace zntkit
