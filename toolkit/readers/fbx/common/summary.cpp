/*
 * Fills the context's options with what a file tells about itself, from a summary block or by
 * counting fields of the current block. ReadSummary looks through the extension sections and hands
 * the block it finds to ReadSummaryBlock, while ReadContentInformation works on whatever block is
 * current. Both finish in ReadTakesInformation, which clears the take list first, so the later of
 * two calls decides the takes and the current take's name.
 */
#include "toolkit/readers/fbx/common/summary.h"

#include <algorithm>

#include "toolkit/core/scope_exit.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx {
namespace {

constexpr int kFirstSummaryWithSceneInfo = 101;
constexpr std::string_view kTemplateModelName = "~fbxexport~";

void ReadSummaryBlock(ReadContext& context) {
    KFbx& file = context.file;
    KFbxStreamOptionsFbxReader& options = *context.options;
    options.GetOption(fbx_option::kTemplate).Set(ReadNamedBool(file, "Template"));
    options.GetOption(fbx_option::kPasswordEnable).Set(ReadNamedBool(file, "PasswordProtection"));
    if (const FieldBlock counts{file, "ContentCount"}) {
        for (const ContentCount& count : kContentCounts) {
            options.GetOption(count.option).Set(file.FieldReadNamedInt(count.field));
        }
    }
    if (context.dialect.documents.summary_reads_scene_info &&
        file.FieldReadNamedInt("Version") >= kFirstSummaryWithSceneInfo) {
        options.SetDocumentInfo(ReadSceneInfo(context));
    }
    ReadTakesInformation(context);
}

// Compares only what follows the last colon, so "Model::~fbxexport~" matches. Without a colon
// rfind gives npos, and adding one wraps it to 0, which leaves the whole name to compare.
bool HasTemplateModel(KFbx& file) {
    while (const FieldScope model{file, "Model"}) {
        const std::string_view name = file.FieldReadString();
        if (name.substr(name.rfind(':') + 1) == kTemplateModelName) return true;
    }
    return false;
}

void ReadCommentAndSpans(KFbx& file, KFbxTakeInfo& take) {
    take.description = file.FieldReadNamedString("Comments");
    take.local_time_span = file.FieldReadNamedTimeSpan("LocalTime");
    take.reference_time_span = file.FieldReadNamedTimeSpan("ReferenceTime");
}

// A take file that opens supplies the comment and the spans, and then no thumbnail is read. If one
// is named but doesn't open, a file before version 2000 leaves the take with its names alone; a
// later one falls back to the fields in this block.
void ReadTakeDescription(ReadContext& context, KFbxTakeInfo& take) {
    if (const char* name = context.file.FieldReadNamedString("FileName", nullptr)) {
        TakeFile own_file(context.file, name);
        if (own_file.IsOpen()) return ReadCommentAndSpans(own_file.Get(), take);
        if (!context.file.IsVersionAtLeast2000()) return;
    }
    ReadCommentAndSpans(context.file, take);
    take.SetThumbnail(ReadThumbnail(context));
}

}  // namespace

std::optional<int> ReadSummary(ReadContext& context) {
    KFbx& file = context.file;
    for (int section = file.ProjectGetExtensionSectionCount(); section-- > 0;) {
        if (!file.ProjectOpenExtensionSection(section)) continue;
        // Declared ahead of the field scope, so the field is closed before its section, on the
        // early return too.
        const ScopeExit close([&] { file.ProjectCloseSection(); });
        if (const FieldScope summary{file, "Summary"}) {
            // A summary without a block still ends the search: its section is returned and the
            // options stay as they were.
            if (const BlockScope block{file}) ReadSummaryBlock(context);
            return section;
        }
    }
    return std::nullopt;
}

void ReadContentInformation(ReadContext& context) {
    KFbx& file = context.file;
    const KFbxStreamOptions& options = *context.options;
    file.FieldListRewind();
    options.GetOption(fbx_option::kPasswordEnable).Set(file.HasNodeIdField());
    context.importer.ReportProgress("Retrieving content information");
    options.GetOption(fbx_option::kModelCount).Set(file.FieldGetInstanceCount("Model"));
    options.GetOption(fbx_option::kDeviceCount).Set(file.FieldGetInstanceCount("Device"));
    // Only ever switches the option on; without such a model it keeps its earlier value.
    if (HasTemplateModel(file)) options.GetOption(fbx_option::kTemplate).Set(true);
    ReadTakesInformation(context);
    file.FieldListRewind();
}

void ReadTakesInformation(ReadContext& context) {
    KFbx& file = context.file;
    HookVector<KFbxTakeInfo>& takes = context.options->take_infos;
    takes.clear();
    KString current;
    if (const FieldBlock section{file, "Takes"}) {
        current = file.FieldReadNamedString("Current");
        while (const FieldScope field{file, "Take"}) {
            KFbxTakeInfo& take = takes.emplace_back();
            take.import_name = take.name = file.FieldReadString();
            if (const BlockScope block{file}) ReadTakeDescription(context, take);
        }
    }
    // The current name must be that of a listed take. With takes "A" and "C", a stated "B" becomes
    // "A"; with no takes it becomes empty.
    if (std::none_of(takes.begin(), takes.end(),
                     [&](const KFbxTakeInfo& take) { return take.name == current; })) {
        current = takes.empty() ? KString() : takes.front().name;
    }
    context.options->GetOption(fbx_option::kCurrentTakeName).Set(current);
}

}  // namespace zntkit::fbx
