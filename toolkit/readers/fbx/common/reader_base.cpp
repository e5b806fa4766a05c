/*
 * Takes a file from opening to a filled document, with what differs between versions left to a
 * dialect and to virtual steps. Opening leaves the main section closed, apart from brief looks for
 * the axes and the statistics. Each query of the options and each read then builds a context of
 * its own, good for that step alone. Reads of the reader's own file and of a scene nested in
 * another reader's file meet in one document path, told apart by the file passed in. Several steps
 * branch on whether a section is already open, so each has to leave that state as the next expects
 * it.
 */
#include "toolkit/readers/fbx/common/reader_base.h"

#include "toolkit/core/path.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/io/import/import_events.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/xref_manager.h"
#include "toolkit/readers/fbx/common/read_context.h"
#include "toolkit/readers/fbx/common/summary.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {
namespace {

bool HasOpenSection(const KFbx& file) {
    return file.ProjectGetCurrentSection() >= 0;
}

// Opens the main section for a look at it. False when it doesn't open.
template <class Look>
bool InMainSection(KFbx& file, Look look) {
    if (!file.ProjectOpenMainSection()) return false;
    // Registered only after the section has opened, so a failed open closes nothing. After the
    // look no section is open again, which is what FillOptions and EnterMainSection test for.
    const ScopeExit close([&] { file.ProjectCloseSection(); });
    look();
    return true;
}

void RecordMediaFolder(KFbx& file, KFbxDocument& document) {
    const KString folder = file.GetMediaFolder(false);
    if (folder.IsEmpty()) return;
    if (!document.GetDocumentInfo())
        document.SetDocumentInfo(KFbxDocumentInfo::Create(document.GetManager(), ""));
    // Asked for again, because the info may have been created just above and that can still have
    // given none.
    if (KFbxDocumentInfo* info = document.GetDocumentInfo()) info->DocumentEmbeddedUrl.Set(folder);
}

}  // namespace

FbxReaderBase::FbxReaderBase(KFbxManager& manager, KFbxImporter& importer, const fbx::Dialect& dialect)
    : KFbxReader(manager), dialect_(dialect), importer_(importer) {}

FbxReaderBase::~FbxReaderBase() = default;

bool FbxReaderBase::FileOpen(TextView name, KFbxReaderOpenFlags flags) {
    // Stored before the call, as the other overload reads the flags from the member. They stay set
    // for later opens that pass none.
    open_flags_ = flags;
    return FileOpen(name);
}

bool FbxReaderBase::FileOpen(TextView name) {
    const KString path = KFbxJoinAndCleanPath(KFbxGetCurrentDirectory(), name);
    // A failed open goes through FinishOpen too, which is where the file's error reaches the
    // reader.
    if (!FinishOpen(OpenProject(PrepareToOpen(), path, importer_.GetFileHeaderInfo()))) return false;
    // The outcome of both looks is ignored: a file without settings or definitions still counts as
    // opened.
    if (open_flags_.parse_global_settings) InMainSection(*file_, [this] { ReadAxisInfo(); });
    if (open_flags_.parse_statistics) InMainSection(*file_, [this] { ReadStatistics(); });
    return true;
}

bool FbxReaderBase::FileOpen(KFile& stream) {
    // The flags play no part for a stream: neither the axes nor the statistics are looked up.
    return FinishOpen(PrepareToOpen().ProjectOpenStream(
        stream, {.open_main_section = false, .header_info = &importer_.GetFileHeaderInfo()}));
}

bool FbxReaderBase::OpenProject(KFbx& file, const KString& path, KFbxFileHeaderInfo& header) {
    return file.ProjectOpenProject(path, {.open_main_section = false, .header_info = &header});
}

KFbx& FbxReaderBase::PrepareToOpen() {
    // Otherwise a file that states no resolution would show that of the file opened before it.
    resolution_.Reset();
    if (!file_) file_ = std::make_unique<KFbx>();
    return *file_;
}

bool FbxReaderBase::FinishOpen(bool opened) {
    if (!opened) {
        FailAs(*file_);
        GetError().SetLastErrorString(file_->GetLastErrorString());
        return false;
    }
    const KFbxCameraResolution& stated = importer_.GetFileHeaderInfo().camera_resolution;
    // All three parts are needed: 1920 by 1080 without a mode leaves the resolution reset and not
    // in use.
    if (stated.width != 0.0 && stated.height != 0.0 && !stated.resolution_mode.IsEmpty()) {
        resolution_ = stated;
        resolution_.in_use = true;
    }
    return true;
}

void FbxReaderBase::ReadAxisInfo() {
    const FieldBlock objects{*file_, "Objects"};
    if (!objects) return;
    const FieldBlock block{*file_, "GlobalSettings"};
    if (!block) return;
    // A throwaway object that exists only to receive the properties; the axes and the unit are
    // copied out before it goes.
    const Owned<KFbxGlobalSettings> settings(KFbxGlobalSettings::Create(&GetManager(), "TempGlobalSettings"));
    if (!settings) return;
    // This context has no options, document or scene, so the dialect's property reader must manage
    // without them here.
    fbx::ReadContext(dialect_, *this, importer_, *file_).ReadProperties(*settings);
    axis_system_ = settings->GetAxisSystem();
    system_unit_ = settings->GetSystemUnit();
}

void FbxReaderBase::ReadStatistics() {
    KFbx& file = *file_;
    // Created before the section is looked up, so that a file without definitions has empty
    // statistics rather than none, and GetStatistics returns true for it.
    statistics_.emplace();
    const FieldBlock definitions{file, "Definitions"};
    if (!definitions) return;
    while (const FieldScope type{file, "ObjectType"}) {
        const char* const name = file.FieldReadString();
        // A type without a block is left out, as its count stands inside.
        if (const BlockScope block{file}) statistics_->AddItem(name, file.FieldReadNamedInt("Count"));
    }
}

bool FbxReaderBase::CloseFile() {
    if (!file_) return Fail(Error::kFileNotOpened);
    file_.reset();
    return true;
}

KFbxVersion FbxReaderBase::GetVersion() const {
    // With no file open, the number decoded is 0.
    return KFbx::DecodeVersionNumber(file_ ? file_->ProjectGetSectionVersion(0) : 0);
}

bool FbxReaderBase::GetAxisInfo(KFbxAxisSystem& axes, KFbxUnitScale& unit) const {
    axes = axis_system_;
    unit = system_unit_;
    return true;
}

bool FbxReaderBase::GetStatistics(KFbxStatistics& statistics) const {
    statistics.Reset();
    if (statistics_) statistics = *statistics_;
    return statistics_.has_value();
}

Owned<KFbxStreamOptions> FbxReaderBase::GetReadOptions(bool parse_file) {
    if (file_) return QueryOptions(*file_, parse_file);
    Fail(Error::kFileNotOpened);
    return nullptr;
}

Owned<KFbxStreamOptions> FbxReaderBase::GetNestedReadOptions(KFbx& file) {
    // The file belongs to another reader and stands in the nested scene's block, so its content is
    // always parsed.
    return QueryOptions(file, true);
}

Owned<KFbxStreamOptions> FbxReaderBase::QueryOptions(KFbx& file, bool parse_file) {
    Owned<KFbxStreamOptionsFbxReader> options(KFbxStreamOptionsFbxReader::Create(&GetManager(), ""));
    fbx::ReadContext context(dialect_, *this, importer_, file);
    context.options = options.get();
    // The options are checked before FillOptions, because the context holds only a bare pointer to
    // them and FillOptions relies on it.
    if (!options || !FillOptions(context, parse_file)) return nullptr;
    return options;
}

bool FbxReaderBase::FillOptions(fbx::ReadContext& context, bool parse_file) {
    if (!HasOpenSection(context.file)) {
        // With no section open the summary is enough; the main section is opened only when the
        // summary can't be read and the caller allows parsing.
        return fbx::ReadSummary(context) ||
               (parse_file && InMainSection(context.file, [&] { fbx::ReadContentInformation(context); }));
    }
    if (parse_file) fbx::ReadContentInformation(context);
    // Inside an open section the summary isn't tried, so without parsing there is nothing to fill
    // the options from and the query fails.
    return parse_file;
}

bool FbxReaderBase::Read(KFbxDocument* document, KFbxStreamOptions* options) {
    if (!document) return Fail(Error::kInvalidDocumentHandle);
    const bool read = (dialect_.documents.reads_any_document || RequireScene(document)) &&
                      ReadDocument(*document, options, file_.get());
    // The objects name the media there, and the file closes before they go.
    if (file_) GetManager().KeepUntilDestroyed(file_->GetPrivateMediaFolder());
    return read;
}

bool FbxReaderBase::ReadNestedScene(KFbxScene& scene, KFbxStreamOptions& options, KFbx& file) {
    return ReadDocument(scene, &options, &file);
}

bool FbxReaderBase::ReadDocument(KFbxDocument& document, KFbxStreamOptions* options, KFbx* file) {
    // These dialects get neither the import events nor the switch of reference paths.
    if (!dialect_.documents.reads_any_document) return FillDocument(document, options, file);

    document.GetManager()->BroadcastEvent(KFbxEventPreImport(&document));
    const KFbxXRefPaths* const earlier_paths = file ? file->GetXRefManager() : nullptr;
    // Runs on every way out, so a nested or failed read gives the file back with the paths it came
    // with.
    const ScopeExit restore_paths([&] {
        if (file) file->SetXRefManager(earlier_paths);
    });
    if (file) file->SetXRefManager(GetManager().GetXRefManager());

    const bool filled = FillDocument(document, options, file);
    if (file) RecordMediaFolder(*file, document);
    if (!filled) return false;
    fbx::RemoveDocumentPrefixes(document);
    // Sent only after success, and after the prefixes are gone, so listeners see the final names.
    // The event before the import has no such condition.
    document.GetManager()->BroadcastEvent(KFbxEventPostImport(&document));
    return true;
}

bool FbxReaderBase::FillDocument(KFbxDocument& document, KFbxStreamOptions* options, KFbx* file) {
    auto* const fbx_options = RequireOptions<KFbxStreamOptionsFbxReader>(options);
    const bool ready =
        fbx_options && (file ? EnterMainSection(*file, *fbx_options) : Fail(Error::kFileNotOpened));

    KFbxScene* const scene = KFbxObjectCast<KFbxScene>(&document);
    // Comes before the check of `ready`: a read that fails on its options, a missing file or the
    // password still leaves the scene cleared.
    if (scene) scene->Clear();
    DocumentPrepared(document);
    // Past this point both the options and the file are known to be non-null, which the lines
    // below depend on.
    if (!ready || (scene && !scene->GetRootNode())) return false;

    fbx::ReadContext context(dialect_, *this, importer_, *file);
    context.options = fbx_options;
    context.document = &document;
    context.scene = scene;
    // Copies past the allowance fail the read, even where the reader of a section carried on without them,
    // and so do arrays that weren't inflated.
    return ReadSections(context) && (!context.copied_bytes.IsExceeded() || Fail(Error::kFileCorrupted)) &&
           (!file->FieldArraysExceededInflation() || Fail(Error::kFileCorrupted));
}

bool FbxReaderBase::EnterMainSection(KFbx& file, const KFbxStreamOptions& options) {
    if (!HasOpenSection(file)) {
        if (!file.ProjectOpenMainSection()) return false;
        // Called only when this function opened the section, not when it was open already.
        MainSectionOpened(file);
    }
    // Another reader's file stands where that reader wants it read, and has been unlocked.
    if (&file != file_.get()) return true;
    // Earlier looks may have moved the position in the field list, so the reader's own file starts
    // again from the top.
    file.FieldListRewind();
    return !file.HasNodeIdField() ||
           file.CheckPassword(options.GetOption(fbx_option::kPassword).Get<KString>()) ||
           Fail(Error::kWrongPassword);
}

}  // namespace zntkit
