/*
 * Drives KFbxImporter with a scripted reader whose behaviour is chosen by the file's text, such as
 * "v6", "e2" or "locked". RegisterScriptedFormat makes that reader available, Open writes the text
 * to m.fbx and initializes the importer, and Import then fills the scene. Errors are read through
 * LastError, and the message text records what the reader did. The later tests call the reader,
 * the probe and the statistics directly.
 */
#include "tests/support/manager_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/io/import/scripted_reader.h"
#include "toolkit/core/path.h"
#include "toolkit/io/file/streams/memory_file.h"
#include "toolkit/io/import/fbx_probe.h"
#include "toolkit/io/import/registration.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

using Error = KFbxIO::Error;
using test::ScriptedReader;

// The generation is the first thing that the reader says.
template <int kGeneration = 0>
std::unique_ptr<KFbxReader> CreateScripted(KFbxManager& manager, KFbxImporter&, int) {
    auto reader = std::make_unique<ScriptedReader>(manager);
    // Lets a test tell which creator was chosen. Generation 0 adds nothing, so the messages of
    // ordinary imports stay bare.
    if (kGeneration != 0) reader->AppendMessage(KString(kGeneration));
    return reader;
}

void RegisterScriptedFormat() {
    RegisterImportClasses();
    KFbxManager::SetServiceCreator(
        KFbxManager::Service::kIOPluginRegistry, []() -> std::unique_ptr<ManagerService> {
            // The position in this table is the number that SetFileFormat takes: 0 for the plain
            // format, 1 for the scripted one.
            static constexpr KFbxFormatInfo kFormats[] = {{"txt", "Plain"}, {"fbx", "Scripted", true}};
            auto registry = std::make_unique<KFbxIOPluginRegistry>();
            registry->RegisterReader(kFormats, CreateScripted);
            // Nested scenes have a reader of their own, separate from the table of formats.
            registry->SetNestedSceneReader(CreateScripted);
            return registry;
        });
}

// The stream works on the string's own storage, so the string must outlive it and must not be
// reallocated. Changes made in place are seen by the next read.
std::unique_ptr<KFile> StreamOver(std::string& content) {
    auto stream = std::make_unique<KMemoryFile>();
    stream->OpenMemory(content.data(), content.size());
    return stream;
}

class ImporterTest : public ManagerTest {
protected:
    // The base class is constructed before the members, whose initializers already create objects
    // through Make.
    ImporterTest() : ManagerTest(RegisterScriptedFormat) {}

    bool Open(std::string_view content) { return importer->Initialize(folder.Write("m.fbx", content)); }
    Error LastError() const { return static_cast<Error>(importer->GetLastErrorID()); }

    test::TempFolder folder;
    KFbxImporter* importer = Make<KFbxImporter>();
    KFbxScene* scene = Make<KFbxScene>();
};

TEST_F(ImporterTest, NeedsAFileNameAndAKnownFormat) {
    EXPECT_FALSE(importer->Import(scene));
    EXPECT_EQ(LastError(), Error::kUninitializedFileName);
    // With two formats registered, these are the nearest numbers outside the range on either side.
    for (const int format : {-1, 2}) {
        importer->SetFileFormat(format);
        EXPECT_FALSE(Open("v6"));
        EXPECT_EQ(LastError(), Error::kFileCorrupted);
        EXPECT_STREQ(importer->GetLastErrorString(), "Corrupted or invalid file.");
    }
}

TEST_F(ImporterTest, FailedOpenKeepsTheReadersText) {
    EXPECT_FALSE(Open("e2"));
    EXPECT_EQ(LastError(), Error::kVersionNotSupportedAnymore);
    EXPECT_FALSE(Open("e4"));
    // The reader's text survives even when its error has no matching code here.
    EXPECT_EQ(LastError(), Error::kUnidentified);
    EXPECT_STREQ(importer->GetLastErrorString(), "File not created");

    EXPECT_FALSE(Open("v8"));
    EXPECT_EQ(LastError(), Error::kVersionNotSupportedYet);
    EXPECT_STREQ(importer->GetLastErrorString(), "FBX File version 8 is not supported in this product");
    // Forcing the plain format gets past the version check that refused the same file, but then no
    // header information is filled in.
    importer->SetFileFormat(0);
    EXPECT_TRUE(Open("v8"));
    EXPECT_FALSE(importer->GetFileHeaderInfo().camera_resolution.in_use);
}

TEST_F(ImporterTest, ImportCompletesTheDocumentInformation) {
    ASSERT_TRUE(Open("v6"));
    EXPECT_EQ(importer->GetFileVersion().major, 6);
    EXPECT_EQ(importer->GetFileHeaderInfo().camera_resolution.width, 640);
    ASSERT_TRUE(importer->Import(scene));
    const KFbxDocumentInfo& info = *scene->GetDocumentInfo();
    EXPECT_EQ(info.Title, "Scripted");
    EXPECT_EQ(info.DocumentEmbeddedUrl.Get(), "media");
    EXPECT_EQ(info.SrcDocumentUrl.Get(), KFbxCleanPath(folder.Path("m.fbx")));
    EXPECT_EQ(importer->GetActiveTakeName(), "Walk");

    // Without document information in the scene, the import has to create it again.
    scene->SetDocumentInfo(nullptr);
    ASSERT_TRUE(importer->Import(scene));
    EXPECT_EQ(scene->GetDocumentInfo()->Title, "Scripted");
    EXPECT_FALSE(importer->Import(nullptr));
    EXPECT_EQ(LastError(), Error::kUnidentified);
}

TEST_F(ImporterTest, LaterImportsReuseTheTakesAndLeaveNoObjectBehind) {
    KFbxStreamOptions* empty_options = Make<KFbxStreamOptionsFbxReader>();
    // Counted after the options were made, since they outlive the importer's work and would
    // otherwise look like a leftover.
    const int object_count = manager->GetObjectCount();
    ASSERT_TRUE(Open("v6"));
    ASSERT_TRUE(importer->Import(scene) && importer->Import(scene) && importer->Import(scene, empty_options));
    // "Walk" appears once per import but "(options)" only once, so the later imports do not repeat
    // that step.
    EXPECT_EQ(importer->GetMessage(), "(options)WalkWalkWalk");

    // An empty name fails, but it still drops the takes, the messages and the objects held for the
    // previous file.
    EXPECT_FALSE(importer->Initialize(""));
    EXPECT_TRUE(importer->GetTakeInfos().empty());
    EXPECT_EQ(importer->GetMessage(), "");
    EXPECT_EQ(manager->GetObjectCount(), object_count);
}

TEST_F(ImporterTest, WrongPasswordLeavesTheFileOpenForAnotherTry) {
    ASSERT_TRUE(Open("locked"));
    // Asking for options of a locked file gives null without recording an error; only the import
    // reports the password.
    EXPECT_EQ(importer->GetImportOptions(true), nullptr);
    EXPECT_FALSE(importer->GetError().HasError());
    EXPECT_FALSE(importer->Import(scene));
    EXPECT_EQ(LastError(), Error::kPassword);
    EXPECT_STREQ(importer->GetLastErrorString(),
                 "File is password protected and the provided password is wrong.");

    // With the file's name gone, the second try cannot succeed by opening the path again and has
    // to use the file that is still open.
    platform::RemoveFile(folder.Path("m.fbx"));
    const Owned<KFbxStreamOptions> options = importer->GetImportOptions();
    options->GetOption(fbx_option::kPassword).Set("secret");
    EXPECT_TRUE(importer->Import(scene, options.get()));
}

TEST_F(ImporterTest, NestedSceneGoesThroughTheRegistrysReader) {
    KFbx file;
    EXPECT_EQ(importer->GetFbxReadOptions(nullptr), nullptr);
    EXPECT_EQ(LastError(), Error::kFileNotCreated);
    const Owned<KFbxStreamOptions> options = importer->GetFbxReadOptions(&file);
    EXPECT_FALSE(importer->ImportFromFbxObject(scene, nullptr, &file));
    EXPECT_EQ(LastError(), Error::kStreamOptionsNotSet);
    // A document that is not a scene is refused even with valid options and an open file.
    EXPECT_FALSE(importer->ImportFromFbxObject(Make<KFbxDocument>(), options.get(), &file));
    EXPECT_EQ(LastError(), Error::kUnidentified);
    EXPECT_TRUE(importer->ImportFromFbxObject(scene, options.get(), &file));
    EXPECT_EQ(importer->GetMessage(), "Walk");
}

TEST_F(ImporterTest, ProbeChoosesTheGenerationOfTheFile) {
    const auto choose = [&] {
        const auto reader =
            ChooseFbxReader({CreateScripted<5>, CreateScripted<6>, CreateScripted<7>}, *manager, *importer);
        return reader ? reader->GetMessage() : KString("none");
    };
    // Before any file is given, the choice falls on generation 6.
    EXPECT_EQ(choose(), "6");
    for (const auto& [content, generation] :
         {std::pair{"v3", "5"}, {"v6", "6"}, {"v7", "7"}, {"v8", "none"}, {"e0", "none"}}) {
        // The result is ignored because "v8" and "e0" cannot be opened, and the probe must cope
        // with that by choosing no reader.
        Open(content);
        EXPECT_EQ(choose(), generation) << content;
    }

    std::string content = "v7";
    ASSERT_TRUE(importer->Initialize(StreamOver(content)));
    // The stream holds "v7" and yet 6 is chosen: a stream is not probed, and its position stays at
    // 0.
    EXPECT_EQ(choose(), "6");
    EXPECT_EQ(importer->GetStream()->Tell(), 0);
    // The importer owns a stream over the local string, so it has to go before that string does.
    importer->Destroy();
}

TEST_F(ImporterTest, StreamIsCopiedWholeAndTheCopyRemoved) {
    // More than 65,536 bytes, so a copy that stopped after one 64 KiB buffer would come out short.
    std::string content(70'000, 'x');
    const std::unique_ptr<KFile> stream = StreamOver(content);
    std::string last_copy;
    {
        ScriptedReader reader(*manager);
        ASSERT_TRUE(reader.FileOpen(*stream));
        EXPECT_EQ(reader.content, content);
        EXPECT_TRUE(KFbxExtractFileName(reader.path).View().starts_with("kfbxreader"));
        reader.FileClose();
        EXPECT_FALSE(platform::IsRegularFile(reader.path));

        // The replacement has the same length, so the stream keeps looking at valid storage. The
        // text makes the reader fail after the copy was made, and the copy must be removed in that
        // case too.
        content.replace(0, 2, "e0");
        EXPECT_FALSE(reader.FileOpen(*stream));
        EXPECT_FALSE(platform::IsRegularFile(reader.path));

        content[0] = 'x';
        ASSERT_TRUE(reader.FileOpen(*stream));
        // Kept outside the block because the reader is destroyed without FileClose, and its
        // destructor must remove this copy.
        last_copy = reader.path;
    }
    EXPECT_FALSE(platform::IsRegularFile(last_copy));
}

TEST_F(ImporterTest, StreamOfAFileIsNotCopiedAndABrokenOneNotOpened) {
    ScriptedReader reader(*manager);
    KFile file;
    ASSERT_TRUE(file.Open(folder.Write("m.fbx", "v6"), "rb"));
    ASSERT_TRUE(reader.FileOpen(file));
    // A stream with a file behind it is read from that very path, so closing the reader must leave
    // the file in place.
    EXPECT_EQ(reader.path, folder.Path("m.fbx"));
    reader.FileClose();
    EXPECT_TRUE(folder.Has("m.fbx"));

    struct BrokenStream : KMemoryFile {
        bool IsError() const override { return true; }
    } broken;
    EXPECT_FALSE(reader.FileOpen(broken));
}

TEST_F(ImporterTest, EachRepeatedNodeNameIsReportedOnce) {
    ScriptedReader reader(*manager);
    KFbxNode* root = Make<KFbxNode>("a");
    root->AddChild(Make<KFbxNode>("b"));
    KString message = "Twice:";
    EXPECT_TRUE(reader.CheckDuplicateNodeNames(root, message));
    // Together with the root "a" and its first child "b", the walk meets a, b, b, a, c, b, a. The
    // second "b" comes before the second "a", which sets the order of the report, and the third
    // ones add nothing.
    for (const char* name : {"b", "a", "c", "b", "a"})
        root->AddChild(Make<KFbxNode>(name));
    EXPECT_FALSE(reader.CheckDuplicateNodeNames(root, message));
    EXPECT_EQ(message, "Twice:\n    b\n    a");
}

TEST(Statistics, OnlyTheFbxKindTakesItemsButAssignmentCopiesThem) {
    KFbxStatisticsFbx counted;
    EXPECT_TRUE(counted.AddItem("Model", 3));
    KFbxStatistics copy;
    // Assigning to the base type copies the items but not the ability to take more.
    copy = counted;
    EXPECT_FALSE(copy.AddItem("Material", 1));

    KString name;
    int count = 0;
    EXPECT_TRUE(copy.GetItemPair(0, name, count));
    // One item makes 0 the only valid index. The failed calls leave name and count as the
    // successful one set them.
    EXPECT_FALSE(copy.GetItemPair(-1, name, count) || copy.GetItemPair(1, name, count));
    EXPECT_EQ(name, "Model");
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace zntkit
