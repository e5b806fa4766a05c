/*
 * Lets the first characters of a file decide what a reader reports, so that import code can be
 * driven without real scene data. FileOpen loads the whole text into an optional, and the other
 * methods work from that state: whether a file is open, which version it has and whether a
 * password is wanted. Reading and making options leave a trace in the reader's message, where the
 * order of calls can be followed.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::test {

// Reads files that say what is to happen: "vN" is of major version N and has one take, "eN" fails the open
// with error N, and "locked" wants the password "secret". Each read appends its takes to the message.
class ScriptedReader : public KFbxReader {
public:
    using KFbxReader::KFbxReader;

    using KFbxReader::FileOpen;
    bool FileOpen(TextView name) override {
        FileClose();
        path = name;
        content = platform::ReadWholeFile(name);
        if (!content) return Fail(Error::kFileNotOpened);
        return !content->starts_with('e') || Fail(static_cast<Error>(Digit()));
    }
    bool IsFileOpen() const override { return content.has_value(); }

    KFbxVersion GetVersion() const override {
        return {content && content->starts_with('v') ? Digit() : 0, 1, 0};
    }
    KFbxCameraResolution GetDefaultRenderResolution() const override { return {true, "Eye", "", 640, 480}; }

    Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) override {
        if (!parse_file) return nullptr;
        AppendMessage("(options)");
        auto* options = KFbxStreamOptionsFbxReader::Create(&GetManager(), "");
        // Read goes through take_infos, so options made here add "Walk" to the message.
        options->take_infos.emplace_back().name = "Walk";
        options->GetOption(fbx_option::kCurrentTakeName).Set("Walk");
        options->SetDocumentInfo(KFbxDocumentInfo::Create(&GetManager(), ""));
        options->GetDocumentInfo()->Title = "Scripted";
        return Owned<KFbxStreamOptions>(options);
    }

    bool Read(KFbxDocument* document, KFbxStreamOptions* options) override {
        const auto* fbx_options = RequireOptions<KFbxStreamOptionsFbxReader>(options);
        if (!fbx_options || !RequireScene(document)) return false;
        // The password comes before the loop, so a refused read leaves no take in the message and
        // the document untouched. With no file open the optional is empty and compares unequal to
        // "locked".
        if (content == "locked" && options->GetOption(fbx_option::kPassword).Get<KString>() != "secret")
            return Fail(Error::kWrongPassword);
        for (const KFbxTakeInfo& take : fbx_options->take_infos)
            AppendMessage(take.name);
        if (KFbxDocumentInfo* info = document->GetDocumentInfo()) info->DocumentEmbeddedUrl.Set("media");
        return true;
    }

    Owned<KFbxStreamOptions> GetNestedReadOptions(KFbx&) override { return GetReadOptions(true); }
    bool ReadNestedScene(KFbxScene& scene, KFbxStreamOptions& options, KFbx&) override {
        return Read(&scene, &options);
    }

    std::string path;
    std::optional<std::string> content;

protected:
    bool CloseFile() override {
        content.reset();
        return true;
    }

private:
    // Takes a single digit: "e5" gives 5 and "v12" gives 1. The content must be set, and at()
    // throws if it is shorter than two characters.
    int Digit() const { return content->at(1) - '0'; }
};

}  // namespace zntkit::test
