/*
 * Opens a Collada file, imports it into a scene and sets up the scene's single take. Read checks
 * its arguments, has ReadDocument load the XML and run the import through a Context, and renames
 * the scene's objects only once that has succeeded. The reasons for a failure go to the reporter
 * on the way; Read adds one general message.
 */
#include "toolkit/readers/collada/reader.h"

#include <utility>

#include "toolkit/io/import/options/format_options.h"
#include "toolkit/readers/collada/context.h"
#include "toolkit/readers/collada/document.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/document/take_info.h"
#include "toolkit/scene/renaming/scene_renamer.h"

namespace zntkit {
namespace {

constexpr char kReadFailure[] = "Unable to parse xml/dae file\n";

// Local and reference span are the same, and also serve as the default span of the timeline.
void StoreTimeSpan(KFbxScene& scene, const KTimeSpan& span) {
    scene.GetTimeSettings().SetTimeMode(KTimeMode::kGlobal);
    scene.GetTimeSettings().SetTimelineDefaultTimeSpan(span);

    KFbxTakeInfo take;
    take.name = kSingleTakeName;
    take.local_time_span = take.reference_time_span = span;
    scene.SetTakeInfo(take);
}

}  // namespace

bool KFbxReaderCollada::FileOpen(TextView name) {
    // Opening a second file closes the first, so a reader holds one at a time.
    if (IsFileOpen()) FileClose();
    file_ = platform::OpenFile(name, "rt");
    if (!file_) return Fail(Error::kFileNotOpened);
    file_name_ = name;
    return true;
}

bool KFbxReaderCollada::CloseFile() {
    if (!IsFileOpen()) return Fail(Error::kFileNotOpened);
    file_name_.Clear();
    return platform::CloseChecked(std::move(file_));
}

Owned<KFbxStreamOptions> KFbxReaderCollada::GetReadOptions(bool /*parse_file*/) {
    if (!IsFileOpen()) {
        Fail(Error::kFileNotOpened);
        return nullptr;
    }
    return Owned<KFbxStreamOptions>(KFbxStreamOptionsColladaReader::Create(&GetManager(), ""));
}

bool KFbxReaderCollada::Read(KFbxDocument* document, KFbxStreamOptions* options) {
    KFbxScene* scene = RequireScene(document);
    if (!scene) return false;
    scene->SetCurrentTakeName(kSingleTakeName);
    if (!RequireOptions<KFbxStreamOptions>(options)) return false;

    if (!ReadDocument(*scene)) {
        // The same text goes to the reader's message, its last error and the notification list;
        // AddError supplies the false.
        AppendMessage(kReadFailure);
        GetError().SetLastError(Error::kFileCorrupted, kReadFailure);
        return reporter_.AddError(kReadFailure);
    }
    KFbxSceneRenamer(*scene).RenameFor(RenamingMode::kEncodeCaseSensitive);
    return true;
}

bool KFbxReaderCollada::ReadDocument(KFbxScene& scene) {
    // The document is loaded by name; the open file only serves to tell the size, taken as 0 when
    // unknown.
    const XmlDocument document = XmlDocument::Load(file_name_);
    const auto file_bytes = static_cast<std::int64_t>(platform::GetSize(file_.get()).value_or(0));
    collada::Context context(GetManager(), scene, reporter_, file_bytes);
    if (!collada::ImportCollada(context, document.Root())) return false;
    // The span is still empty if no animation channel with keys widened it; a default span is
    // stored then.
    const bool animated = context.animation_span != KTimeSpan::Empty();
    StoreTimeSpan(scene, animated ? context.animation_span : KTimeSpan());
    return true;
}

}  // namespace zntkit
