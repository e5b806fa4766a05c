/*
 * Takes a file or stream through a reader created by format id: open, describe, read options, fill
 * a document. OpenReader does the first two as a unit and releases the reader if either fails.
 * What an FBX options read finds is kept in the importer, and Import passes it on to later options
 * and to the document. Reset drops everything about the previous file except the chosen format.
 */
#include "toolkit/io/import/importer.h"

#include <utility>

#include "toolkit/core/path.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/io/file/streams/file.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/plugin_registry.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

constexpr int kNewestFbxMajorVersion = 7;

// Reader error ids without a counterpart here, including any added later, become kUnidentified.
KFbxIO::Error ErrorOfFailedOpen(const KFbxReader& reader) {
    switch (static_cast<KFbxReader::Error>(reader.GetLastErrorID())) {
        case KFbxReader::Error::kFileCorrupted: return KFbxIO::Error::kFileCorrupted;
        case KFbxReader::Error::kVersionNotSupportedYet: return KFbxIO::Error::kVersionNotSupportedYet;
        case KFbxReader::Error::kVersionNotSupportedAnymore:
            return KFbxIO::Error::kVersionNotSupportedAnymore;
        case KFbxReader::Error::kFileNotOpened: return KFbxIO::Error::kFileNotOpened;
        default: return KFbxIO::Error::kUnidentified;
    }
}

}  // namespace

KFbxImporter::KFbxImporter() = default;
KFbxImporter::~KFbxImporter() = default;

void KFbxImporter::Construct(const KFbxObject* source) {
    KFbxIO::Construct(source);
    // Without a registry the format id stays at -1.
    if (const auto* registry = GetManager()->GetIOPluginRegistry())
        file_format_ = registry->GetFbxReaderIndex();
}

void KFbxImporter::Destruct(bool recursive, bool dependents) {
    // Runs before the base class is torn down, because Reset still uses the base's name and
    // message.
    Reset();
    KFbxIO::Destruct(recursive, dependents);
}

void KFbxImporter::Reset() noexcept {
    ReleaseReader();
    take_infos_.clear();
    current_take_name_.Clear();
    DestroySceneInfo();
    version_ = {};
    // The qualified call matters: the importer's own Initialize starts with Reset, so a virtual
    // call would recurse without end.
    KFbxIO::Initialize("");
    SetMessage("");
    header_info_.Reset();
}

// Returns what belongs to one open to its defaults. Takes, take name, scene information and
// version survive this and are cleared only by Reset.
void KFbxImporter::ReleaseReader() noexcept {
    // The reader was handed a reference to the stream, so it has to go first.
    reader_.reset();
    stream_.reset();
    axis_system_ = KFbxAxisSystem::Predefined2;
    system_unit_ = KFbxUnitScale::Centimeter;
    statistics_.Reset();
    options_read_ = false;
}

void KFbxImporter::DestroySceneInfo() noexcept {
    if (scene_info_) scene_info_->Destroy();
}

bool KFbxImporter::IsFbxFormat() const {
    const auto* registry = GetManager()->GetIOPluginRegistry();
    return registry && registry->ReaderIsFBX(file_format_);
}

bool KFbxImporter::Initialize(TextView file_name) {
    Reset();
    return KFbxIO::Initialize(file_name) && OpenReader(nullptr);
}

bool KFbxImporter::Initialize(std::unique_ptr<KFile> stream) {
    Reset();
    // Reset has emptied the file name, so a null stream fails in OpenReader with
    // kUninitializedFileName.
    return OpenReader(std::move(stream));
}

// A null stream means opening by the stored name. GetImportOptions and Import use that to open on
// demand when no reader is held.
bool KFbxImporter::OpenReader(std::unique_ptr<KFile> stream) {
    if (!stream && GetFileName().IsEmpty()) return Fail(Error::kUninitializedFileName);
    ReleaseReader();
    stream_ = std::move(stream);

    // Covers both failing steps. The error text has been taken from the reader by then, so
    // releasing it loses nothing.
    ScopeExit release([this] { ReleaseReader(); });
    if (!OpenFile() || !DescribeFile()) return false;
    release.Dismiss();
    return true;
}

bool KFbxImporter::OpenFile() {
    if (const auto* registry = GetManager()->GetIOPluginRegistry())
        reader_ = registry->CreateReader(*GetManager(), *this, file_format_);
    // Reached both without a registry and when the registry yields no reader for the format id.
    if (!reader_) return Fail(Error::kFileCorrupted, "Corrupted or invalid file.");

    const bool opened = stream_ ? reader_->FileOpen(*stream_) : reader_->FileOpen(GetFileName(), {});
    return opened || Fail(ErrorOfFailedOpen(*reader_), reader_->GetLastErrorString());
}

bool KFbxImporter::DescribeFile() {
    reader_->GetAxisInfo(axis_system_, system_unit_);
    reader_->GetStatistics(statistics_);
    version_ = reader_->GetVersion();
    // The version limit and the render resolution concern FBX alone; other formats are finished
    // here.
    if (!IsFbxFormat()) return true;

    // Major 7 passes and 8 is refused. The refused number stays in version_, so GetFileVersion can
    // still report it.
    if (version_.major > kNewestFbxMajorVersion) {
        return Fail(Error::kVersionNotSupportedYet,
                    "FBX File version " + KString(version_.major) + " is not supported in this product");
    }
    header_info_.camera_resolution = reader_->GetDefaultRenderResolution();
    return true;
}

Owned<KFbxStreamOptions> KFbxImporter::GetImportOptions(bool without_parsing) {
    if (!reader_ && !OpenReader(nullptr)) return nullptr;
    Owned<KFbxStreamOptions> options = reader_->GetReadOptions(!without_parsing);
    // A null result is recorded as an error only when parsing was asked for.
    if (!options && !without_parsing) Fail(Error::kUnidentified);
    if (const auto* found = KFbxObjectCast<KFbxStreamOptionsFbxReader>(options.get())) KeepFindings(*found);
    return options;
}

// Copies the findings, since the options belong to the caller and may be gone before the importer
// is.
void KFbxImporter::KeepFindings(const KFbxStreamOptionsFbxReader& options) {
    take_infos_ = options.take_infos;
    current_take_name_ = options.GetOption(fbx_option::kCurrentTakeName).Get<KString>();
    DestroySceneInfo();
    if (const KFbxDocumentInfo* info = options.GetDocumentInfo()) {
        scene_info_ = KFbxDocumentInfo::Create(GetManager(), "");
        *scene_info_.Get() = *info;
    }
}

Owned<KFbxStreamOptions> KFbxImporter::MakeDefaultOptions() {
    // The file was already parsed for an earlier import, so blank options will do; Import adds the
    // kept takes. Other formats ask their reader each time.
    if (options_read_ && IsFbxFormat())
        return Owned<KFbxStreamOptions>(KFbxStreamOptionsFbxReader::Create(GetManager(), ""));
    Owned<KFbxStreamOptions> options = GetImportOptions();
    if (options) options_read_ = true;
    return options;
}

bool KFbxImporter::Import(KFbxDocument* document, KFbxStreamOptions* options) {
    if (!reader_ && !OpenReader(nullptr)) return false;

    // Must be read before MakeDefaultOptions, which can set options_read_. On the first default
    // import this is false and the new options keep the takes they were parsed with; on the second
    // it is true and the blank ones receive take_infos_.
    const bool reuses_takes = options_read_ && IsFbxFormat();
    // Holds the defaults until the read is over; `options` merely points at them.
    const Owned<KFbxStreamOptions> defaults = options ? nullptr : MakeDefaultOptions();
    if (!options) options = defaults.get();
    if (!options) return false;
    auto* fbx_options = KFbxObjectCast<KFbxStreamOptionsFbxReader>(options);
    if (fbx_options && reuses_takes) fbx_options->take_infos = take_infos_;

    const bool read = reader_->Read(document, options);
    if (document && read) CompleteDocumentInfo(*document);
    // Done after a failed read as well, and after CompleteDocumentInfo, whose assignment would
    // otherwise overwrite the URL.
    if (KFbxDocumentInfo* info = document ? document->GetDocumentInfo() : nullptr)
        info->SrcDocumentUrl.Set(KFbxCleanPath(GetFileName()));
    SetMessage(reader_->GetMessage());

    if (read) return true;
    if (static_cast<KFbxReader::Error>(reader_->GetLastErrorID()) == KFbxReader::Error::kWrongPassword)
        return Fail(Error::kPassword, "File is password protected and the provided password is wrong.");
    return Fail(Error::kUnidentified);
}

void KFbxImporter::CompleteDocumentInfo(KFbxDocument& document) const {
    if (!document.GetDocumentInfo()) document.SetDocumentInfo(KFbxDocumentInfo::Create(GetManager(), ""));
    KFbxDocumentInfo* info = document.GetDocumentInfo();
    // With no scene information kept, the document retains what the read gave it.
    if (!info || !scene_info_) return;

    // Only the read knows where the embedded media went.
    const KString embedded_url = info->DocumentEmbeddedUrl.Get();
    *info = *scene_info_.Get();
    if (!embedded_url.IsEmpty()) info->DocumentEmbeddedUrl.Set(embedded_url);
}

// A separate reader leaves reader_, and the file it has open, undisturbed.
std::unique_ptr<KFbxReader> KFbxImporter::CreateNestedSceneReader() {
    const auto* registry = GetManager()->GetIOPluginRegistry();
    return registry ? registry->CreateNestedSceneReader(*GetManager(), *this) : nullptr;
}

Owned<KFbxStreamOptions> KFbxImporter::GetFbxReadOptions(KFbx* file) {
    if (!file) {
        Fail(Error::kFileNotCreated);
        return nullptr;
    }
    const std::unique_ptr<KFbxReader> reader = CreateNestedSceneReader();
    // A missing reader and a failed options read both end as null and share one error. The
    // findings kept for the importer's own file aren't touched.
    Owned<KFbxStreamOptions> options = reader ? reader->GetNestedReadOptions(*file) : nullptr;
    if (!options) Fail(Error::kUnidentified);
    return options;
}

bool KFbxImporter::ImportFromFbxObject(KFbxDocument* document, KFbxStreamOptions* options, KFbx* file) {
    if (!options) return Fail(Error::kStreamOptionsNotSet);
    if (!file) return Fail(Error::kFileNotCreated);
    KFbxScene* scene = KFbxObjectCast<KFbxScene>(document);
    const std::unique_ptr<KFbxReader> reader = CreateNestedSceneReader();
    // A document that isn't a scene is refused before anything is read.
    if (!scene || !reader) return Fail(Error::kUnidentified);

    const bool read = reader->ReadNestedScene(*scene, *options, *file);
    // Copied on success and failure alike, while the local reader still exists.
    SetMessage(reader->GetMessage());
    return read || Fail(Error::kUnidentified);
}

}  // namespace zntkit
