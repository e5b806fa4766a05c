/*
 * Counts what an old file contains, and writes such counts back as a summary section. Counting
 * looks at the fields of the current block and stores the results in the reader's options. Writing
 * takes its values from those options and an optional document information, so the options have to
 * be filled beforehand. The blocks are built by small helpers that pair the begin and end calls,
 * with nested blocks written from inside a callback.
 */
#include "toolkit/readers/fbx/v5/summary.h"

#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/summary.h"
#include "toolkit/readers/fbx/v5/media.h"

namespace zntkit::fbx5 {
namespace {

// Both the summary block and its list of takes carry this number, so a change affects the two.
constexpr int kSummaryVersion = 101;
constexpr int kDescriptionVersion = 100;

// Constraints sit inside groups, so the counts of the groups are added up: groups with 3 and 1
// constraints give 4. A group without a block adds nothing, and a file without the section gives
// 0.
int CountConstraints(KFbx& file) {
    int count = 0;
    if (const FieldBlock constraints{file, "Constraints"}) {
        while (const FieldScope group{file, "Group"}) {
            if (const BlockScope block{file}) count += file.FieldGetInstanceCount("Constraint");
        }
    }
    return count;
}

void WriteInt(KFbx& file, std::string_view name, int value) {
    file.FieldWriteBegin(name);
    file.FieldWriteInt(value);
    file.FieldWriteEnd();
}

void WriteText(KFbx& file, std::string_view name, TextView text) {
    file.FieldWriteBegin(name);
    file.FieldWriteString(text);
    file.FieldWriteEnd();
}

void WriteTimeSpan(KFbx& file, std::string_view name, const KTimeSpan& span) {
    file.FieldWriteBegin(name);
    file.FieldWriteTimeSpan(span);
    file.FieldWriteEnd();
}

// The field has no value when `label` is null.
template <class Write>
void WriteBlock(KFbx& file, std::string_view name, const char* label, Write write_fields) {
    // The callback runs between the begin and end calls of the block, so whatever it writes lands
    // inside. A label has to be written before the block begins, since it is the field's own
    // value.
    file.FieldWriteBegin(name);
    if (label) file.FieldWriteString(label);
    file.FieldWriteBlockBegin();
    write_fields();
    file.FieldWriteBlockEnd();
    file.FieldWriteEnd();
}

void WriteThumbnail(KFbx& file, const KFbxThumbnail* thumbnail) {
    // Without a thumbnail, or with one whose size isn't set, the field is left out altogether
    // rather than written empty.
    if (!thumbnail || thumbnail->GetSize() == ThumbnailSize::kNotSet) return;
    WriteBlock(file, "Thumbnail", nullptr, [&] {
        WriteInt(file, "Version", kDescriptionVersion);
        WriteInt(file, "Format", static_cast<int>(thumbnail->GetDataFormat()));
        WriteInt(file, "Size", static_cast<int>(thumbnail->GetSize()));
        WriteInt(file, "ImageEncoding", 0);
        file.FieldWriteBegin("ImageData");
        // The image becomes a run of integers in a single field, one for each byte, so a thumbnail
        // of 100 bytes gives 100 values.
        for (const std::uint8_t byte : thumbnail->GetThumbnailImage()) {
            file.FieldWriteInt(byte);
        }
        file.FieldWriteEnd();
    });
}

void WriteSceneInfo(KFbx& file, const KFbxDocumentInfo& info) {
    WriteBlock(file, "SceneInfo", "SceneInfo::GlobalInfo", [&] {
        WriteText(file, "Type", "UserData");
        WriteInt(file, "Version", kDescriptionVersion);
        WriteThumbnail(file, info.GetThumbnail());
        WriteBlock(file, "MetaData", nullptr, [&] {
            WriteInt(file, "Version", kDescriptionVersion);
            // The table pairs a field name with a member of the document information, so a new
            // entry there is written here without further code.
            for (const fbx::MetaDataField& field : fbx::kMetaDataFields) {
                WriteText(file, field.name, info.*field.text);
            }
        });
    });
}

void WriteContentCount(KFbx& file, const KFbxStreamOptions& options) {
    WriteBlock(file, "ContentCount", nullptr, [&] {
        // The version is text in this block, while the other blocks write it as an integer.
        WriteText(file, "Version", "100");
        // The numbers come from the options as they stand and aren't counted again here.
        for (const fbx::ContentCount& count : fbx::kContentCounts) {
            WriteInt(file, count.field, options.GetOption(count.option).Get<int>());
        }
    });
}

void WriteTakeList(KFbx& file, const KFbxStreamOptionsFbxReader& options) {
    WriteBlock(file, "Takes", nullptr, [&] {
        WriteInt(file, "Version", kSummaryVersion);
        WriteText(file, "Current", options.GetOption(fbx_option::kCurrentTakeName).Get<KString>());
        for (const KFbxTakeInfo& take : options.take_infos) {
            WriteBlock(file, "Take", take.name.CStr(), [&] {
                // An empty description leaves the field out, whereas the two time spans are
                // written for every take.
                if (!take.description.IsEmpty()) WriteText(file, "Comments", take.description);
                WriteTimeSpan(file, "LocalTime", take.local_time_span);
                WriteTimeSpan(file, "ReferenceTime", take.reference_time_span);
                WriteThumbnail(file, take.GetThumbnail());
            });
        }
    });
}

}  // namespace

// The shared reader fills the content information first, then the options below are set from what
// is counted here. The counts for characters and actors cover fields of the current block itself,
// not those nested deeper.
void ScanContent(fbx::ReadContext& context) {
    KFbx& file = context.file;
    KFbxStreamOptionsFbxReader& options = *context.options;
    fbx::ReadContentInformation(context);
    options.GetOption(fbx_option::kCharacterCount).Set(file.FieldGetInstanceCount("CHARACTER"));
    options.GetOption(fbx_option::kActorCount).Set(file.FieldGetInstanceCount("ACTOR"));
    options.GetOption(fbx_option::kConstraintCount).Set(CountConstraints(file));
    // Clips have no single field to count, so the walk over them is used with a callback that
    // ignores their names.
    int clips = 0;
    ForEachClip(file, [&](const KString& /*name*/) { ++clips; });
    options.GetOption(fbx_option::kMediaCount).Set(clips);
    // Without this block the options keep the document information they already have.
    if (const FieldBlock block{file, "SceneGenericPersistence"})
        options.SetDocumentInfo(fbx::ReadSceneInfo(context));
    // Looking up fields moves the position in the block, so it goes back to the start for whoever
    // reads next.
    file.FieldListRewind();
}

bool WriteSummary(KFbx& file, const KFbxStreamOptionsFbxReader& options, const KFbxDocumentInfo* info,
                  bool overwrite) {
    // A file that can't be extended is an expected case: the error is cleared so that it doesn't
    // pass for a failure of the import, and the return value alone reports it.
    if (!file.ProjectCreateExtensionSection(overwrite)) {
        file.GetError().ClearLastError();
        return false;
    }
    WriteBlock(file, "Summary", nullptr, [&] {
        WriteInt(file, "Version", kSummaryVersion);
        // The switches are written as integers, 1 for on and 0 for off.
        WriteInt(file, "Template", options.IsOn(fbx_option::kTemplate));
        WriteInt(file, "PasswordProtection", options.IsOn(fbx_option::kPasswordEnable));
        WriteContentCount(file, options);
        if (info) WriteSceneInfo(file, *info);
        WriteTakeList(file, options);
    });
    // The section is closed after its outermost block has ended, since all the fields above belong
    // to it.
    file.ProjectCloseSection();
    return true;
}

}  // namespace zntkit::fbx5
