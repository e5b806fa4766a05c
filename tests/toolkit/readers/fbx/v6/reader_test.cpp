/*
 * Tests what the FBX 6 reader does around the objects: opening and closing, events, passwords,
 * damaged sections, read options, external references, plain documents and scene-wide settings.
 * The Fbx6Reader tests mostly write bytes to a file, open it on a reader they own and read into a
 * document, which lets them look at the reader's own error code. The password test goes through
 * the importer instead, as do the Fbx6Settings tests, which run in both encodings. A file stays
 * open between reads, so one Open can serve several ReadInto calls.
 */
#include "toolkit/readers/fbx/v6/reader.h"

#include "tests/toolkit/readers/fbx/v6/fixture.h"
#include "toolkit/animation/curve.h"
#include "toolkit/io/import/import_events.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit::test::fbx6 {
namespace {

using testing::ElementsAre;

// Turns a lambda into a handler for one type of event. Handle casts without a check, so it relies
// on being called just for events whose type matches GetEventTypeId.
template <class Event>
class Listener : public kfbxevents::KFbxEventHandler {
public:
    explicit Listener(std::function<void(const Event&)> hear) : hear_(std::move(hear)) {}
    std::uint32_t GetEventTypeId() const override { return Event::GetStaticTypeId(); }
    void Handle(const kfbxevents::KFbxEventBase& event) override { hear_(static_cast<const Event&>(event)); }

private:
    std::function<void(const Event&)> hear_;
};

// Drives the reader itself, whose errors the importer would blur.
class Fbx6Reader : public ImportTest {
protected:
    // The same file name is written on each call, so a later Open in a test replaces the earlier
    // file.
    bool Open(const std::string& bytes, KFbxReaderOpenFlags flags = {}) {
        return reader.FileOpen(folder.Write("model.fbx", bytes), flags);
    }
    // Passing true lets the reader scan the file for options when no summary states them. The
    // temporary that owns the options lives until the end of the full expression, so the raw
    // pointer stays valid throughout Read.
    bool ReadInto(KFbxDocument* document) { return reader.Read(document, reader.GetReadOptions(true).get()); }
    KFbxReader::Error Error() const { return static_cast<KFbxReader::Error>(reader.GetLastErrorID()); }

    // Initialised while the fixture is constructed, so the manager must already exist once the
    // base constructor is done.
    KFbxReaderFbx6 reader{*manager, *Make<KFbxImporter>()};
};

TEST_F(Fbx6Reader, OpenFindsVersionAxesAndCounts) {
    const Block file{
        {"Definitions", Block{{"ObjectType", "Model", Block{{"Count", 3}}}}},
        {"Objects",
         Block{{"GlobalSettings", Block{Properties({Property("UpAxis", "int", "", 2),
                                                    Property("UnitScaleFactor", "double", "", 2.54)})}}}}};
    // Axes, units and counts are wanted without a Read, so both kinds of parsing are requested at
    // opening.
    ASSERT_TRUE(Open(BuildFbx(file), {.parse_global_settings = true, .parse_statistics = true}));
    EXPECT_EQ(reader.GetVersion().minor, 1);
    EXPECT_FALSE(reader.GetDefaultRenderResolution().in_use);

    KFbxAxisSystem axes = KFbxAxisSystem::Predefined2;
    KFbxUnitScale unit;
    ASSERT_TRUE(reader.GetAxisInfo(axes, unit));
    EXPECT_EQ(axes.up.axis, 2);
    // The scale factor counts centimetres, and 2.54 of them make an inch.
    EXPECT_EQ(unit, KFbxUnitScale::Inch);
    KFbxStatistics statistics;
    KString type;
    int count = 0;
    ASSERT_TRUE(reader.GetStatistics(statistics) && statistics.GetItemPair(0, type, count));
    // Adding a number to a KString appends its digits, so one comparison covers both type and
    // count.
    EXPECT_EQ(type + count, "Model3");

    EXPECT_TRUE(reader.FileClose());
    // A second close is reported as an error instead of passing silently.
    EXPECT_FALSE(reader.FileClose());
    EXPECT_EQ(Error(), KFbxReader::Error::kFileNotOpened);
}

TEST_F(Fbx6Reader, OnlyASuccessfulReadIsAnnouncedAsDone) {
    struct Plugin : KFbxPlugin {
        void ShutDown() noexcept override {}
    };
    // Collects one mark per event, < before an import and > after it. The handlers hold a
    // reference to this string, so it must be alive for as long as reads take place.
    std::string heard;
    auto plugin = std::make_unique<Plugin>();
    plugin->AddHandler(std::make_unique<Listener<KFbxEventPreImport>>([&](auto&) { heard += '<'; }));
    plugin->AddHandler(std::make_unique<Listener<KFbxEventPostImport>>([&](auto&) { heard += '>'; }));
    manager->AddPlugin(std::move(plugin));
    ASSERT_TRUE(Open(BuildFbx(Scene({Model("A", "Null")}))));
    scene = Make<KFbxScene>();

    // A null document is turned down before the first event goes out, so it leaves no mark.
    EXPECT_FALSE(ReadInto(nullptr));
    EXPECT_EQ(Error(), KFbxReader::Error::kInvalidDocumentHandle);
    EXPECT_TRUE(ReadInto(scene));
    EXPECT_TRUE(ReadInto(scene));
    // The root and A make two. Reading the same file again replaces the content of the scene and
    // does not add a second A.
    EXPECT_EQ(scene->GetNodeCount(), 2);
    // Plain stream options are not the kind this reader needs. The failure comes late enough that
    // the scene has been emptied to its root and the import has been announced.
    EXPECT_FALSE(reader.Read(scene, Make<KFbxStreamOptions>()));
    EXPECT_EQ(Error(), KFbxReader::Error::kStreamOptionsNotSet);
    EXPECT_EQ(scene->GetNodeCount(), 1);
    // Two complete reads give <><>, and the failed one adds a < that is not followed by a >.
    EXPECT_EQ(heard, "<><><");
}

TEST_F(Fbx6Reader, ProtectedFileNeedsItsPassword) {
    const std::string bytes =
        BuildFbx(Scene({Model("A", "Null")}, {Connect("Model::A")}), {.password = "sesame"});
    // A wrong password and a missing one both fail. The file is imported from the same bytes each
    // time, so the password is all that differs.
    EXPECT_FALSE(Import("locked.fbx", bytes, WithOption(fbx_option::kPassword, "barley")));
    EXPECT_EQ(ImportError(), KFbxIO::Error::kPassword);
    EXPECT_FALSE(Import("locked.fbx", bytes));
    ASSERT_TRUE(Import("locked.fbx", bytes, WithOption(fbx_option::kPassword, "sesame")));
    EXPECT_NE(FindNode("A"), nullptr);
}

TEST_F(Fbx6Reader, SectionThatDoesNotParseFailsTheReadButAnAbsentOneDoesNot) {
    for (const char* section : {"Definitions", "Objects", "Connections"}) {
        // The file holds one of the three sections, so the successful read that follows also
        // proves that the other two may be absent.
        std::string bytes = BuildFbx({{section, Block{{"Victim", 1}}}});
        ASSERT_TRUE(Open(bytes));
        EXPECT_TRUE(ReadInto(Make<KFbxScene>())) << section;

        // In binary FBX 6 a record starts with three 32-bit numbers and one byte for the length of
        // the name: 3 * 4 + 1 = 13. The name comes right after.
        constexpr std::size_t kRecordHeaderSize = 13;
        // The first four bytes of the record are its end offset, stored with the low byte first.
        // They become 0x7FFFFFFF, far past the end of the file. Four bytes replace four, so
        // nothing else moves.
        bytes.replace(bytes.find("Victim") - kRecordHeaderSize, 4, "\xFF\xFF\xFF\x7F");
        // Opening still works, as the damage shows up when the section itself is read.
        ASSERT_TRUE(Open(bytes));
        EXPECT_FALSE(ReadInto(Make<KFbxScene>())) << section;
        EXPECT_EQ(Error(), KFbxReader::Error::kFileCorrupted);
    }
}

TEST_F(Fbx6Reader, OptionsComeFromTheSummaryOrElseFromAScan) {
    // The current take named here does not exist, and one model bears the name that marks a file
    // as a template.
    const Block main{{"Model", "Model::~fbxexport~"},
                     {"Model", "Model::B"},
                     {"Takes", Block{{"Current", "Gone"}, Take("Walk", 2, {})}}};
    // Differs from the main part in model count, takes and template state, so each value read back
    // reveals where it came from.
    const Block summary{
        {"Summary", Block{{"Version", 101},
                          {"ContentCount", Block{{"Model", 7}}},
                          {"SceneInfo", Block{{"Type", "userdata"},
                                              {"MetaData", Block{{"Title", "Harbour"}}},
                                              {"Thumbnail", Block{{"Size", 64}, {"ImageData", 1, 255}}}}},
                          {"Takes", Block{{"Current", "Run"}, Take("Idle", 1, {}), Take("Run", 3, {})}}}}};

    ASSERT_TRUE(Open(BuildFbx(main)));
    // Without a summary and without leave to scan there are no options to return, so callers must
    // expect null.
    EXPECT_EQ(reader.GetReadOptions(false), nullptr);
    const Owned<KFbxStreamOptions> scanned = reader.GetReadOptions(true);
    EXPECT_EQ(scanned->GetOption(fbx_option::kModelCount).Get<int>(), 2);
    EXPECT_TRUE(scanned->IsOn(fbx_option::kTemplate));
    // Gone is not among the takes, so the choice falls on Walk, the one that exists.
    EXPECT_EQ(scanned->GetOption(fbx_option::kCurrentTakeName).Get<KString>(), "Walk");

    ASSERT_TRUE(Open(BuildFbx(main, {.extension_sections = {summary}})));
    const Owned<KFbxStreamOptions> stated = reader.GetReadOptions(false);
    const auto* options = KFbxObjectCast<KFbxStreamOptionsFbxReader>(stated.get());
    ASSERT_NE(options, nullptr);
    // The stated 7 is taken as it is, although the file really has two models.
    EXPECT_EQ(options->GetOption(fbx_option::kModelCount).Get<int>(), 7);
    EXPECT_FALSE(options->IsOn(fbx_option::kTemplate));
    // Takes keep the order of the file, so index 1 is Run with its three seconds.
    EXPECT_EQ(options->take_infos.at(1).local_time_span.stop, Seconds(3));
    EXPECT_EQ(options->GetDocumentInfo()->Title, "Harbour");
    // The image data ends after two bytes, and the next byte of the thumbnail reads as zero.
    EXPECT_THAT(ToVector(options->GetDocumentInfo()->GetThumbnail()->GetThumbnailImage().first(3)),
                ElementsAre(1, 255, 0));
}

TEST_F(Fbx6Reader, ExternalReferenceIsAnnouncedAndThenInstanced) {
    // Top contains Inner, and the lamp is referred to inside Inner. The listener below has to
    // build the same nesting for the lamp to be found.
    const FbxField path{"Document", "Top", Block{{"Document", "Inner", Block{}}}};
    ASSERT_TRUE(Open(BuildFbx(
        Scene({{"Model", "Model::Copy", "Null", "ReferenceTo", "lamp", Block{}}}, {Connect("Model::Copy")},
              {{"References",
                Block{{"FilePathUrl", "parts.fbx", Block{path}},
                      {"Reference", "lamp", "External", Block{{"Object", "Model::Lamp"}, path}}}}}))));
    scene = Make<KFbxScene>();
    // Nobody supplies the referenced document yet, and that alone does not fail the read.
    EXPECT_TRUE(ReadInto(scene));
    EXPECT_EQ(Error(), KFbxReader::Error::kUnidentified);

    KFbxNode* const lamp = Make<KFbxNode>("Lamp");
    lamp->SetLclTranslation({1, 2, 3});
    // The handler runs during the read and supplies the document on the spot: the outer one under
    // the parent path, the inner one under the document name, with the lamp connected to the inner
    // one.
    scene->AddHandler(std::make_unique<Listener<KFbxEventReferencedDocument>>([&](const auto& event) {
        KFbxDocument* outer = Make<KFbxDocument>(event.parent_path.CStr());
        KFbxDocument::CreateInScene(outer, event.document_name.CStr())->ConnectSrcObject(lamp);
    }));
    ASSERT_TRUE(ReadInto(scene));
    EXPECT_EQ(FindNode("Copy")->GetTemplateObject(), lamp);
    // Copy has no translation in the file, so 1, 2, 3 comes from the lamp it is an instance of.
    EXPECT_EQ(FindNode("Copy")->GetLclTranslation(), KFbxVector4(1, 2, 3));
}

TEST_F(Fbx6Reader, PlainDocumentSkipsWhatOnlyScenesHold) {
    ASSERT_TRUE(Open(BuildFbx(Scene({{"Deformer", "Deformer::Skin", "Skin", Block{}},
                                     {"Pose", "Pose::Bind", "BindPose", Block{}},
                                     {"Document", "Document::Lib", "", Block{}},
                                     {"Material", "Material::Lib::Red", "Phong", Block{}}},
                                    {Connect("Material::Lib::Red", "Document::Lib")},
                                    {{"Document", Block{{"Name", "Palette"}}}}))));
    KFbxDocument* const document = Make<KFbxDocument>();
    ASSERT_TRUE(ReadInto(document));
    EXPECT_STREQ(document->GetName(), "Palette");
    std::vector<std::string> members;
    for (const KFbxObject* member : document->Sources())
        members.emplace_back(member->GetName());
    // The skin and the pose are left out because the target is not a scene. Red is a member of the
    // document although it is also connected to Lib, and its name has lost the Lib:: part.
    EXPECT_THAT(members, ElementsAre("Lib", "Red"));
}

using Fbx6Settings = Fbx6Test;
// A second suite on the shared fixture, again under an alias of its own.
ZNT_IN_BOTH_ENCODINGS(Fbx6Settings);

TEST_P(Fbx6Settings, LightTimeAndCameraSettingsAreReadUnlessSwitchedOff) {
    const Block file{
        {"Version5",
         Block{{"AmbientRenderSettings", Block{{"AmbientLightColor", 0.5, 0.25, 0.0, 1.0}}},
               {"FogOptions", Block{{"FlogEnable", 1},
                                    {"FogStart", 2000.0},
                                    {"FogEnd", 3000.0},
                                    {"FogColor", 0.2, 0.3, 0.4, 0.5}}},
               {"ShadowPlanes", Block{{"Count", INT_MAX},
                                      {"Plane", Doubles({1, 2, 3, 0, 0, 1}), 0},
                                      {"ShadowIntensity", 500.0}}},
               {"Settings", Block{{"FrameRate", "24"},
                                  {"TimeMarker", "Marker::In", Block{{"Time", Seconds(2)}, {"Loop", 1}}},
                                  {"TimeMarker", "Out"},
                                  {"ReferenceTimeIndex", 1}}},
               {"RendererSetting", Block{{"DefaultCamera", "Model::Producer Front"}}}}}};
    ASSERT_TRUE(Read(file));
    KFbxSceneLightSettings& light = scene->GetLightSettings();
    EXPECT_EQ(light.GetAmbientColor(), KFbxColor(0.5, 0.25, 0));
    // The file gives the fog an alpha of 0.5, but the colour comes back with 1.
    EXPECT_EQ(light.GetFogColor(), KFbxColor(0.2, 0.3, 0.4, 1));
    // The start is brought down from 2000 to 1000, while the end of 3000 is kept. The shadow
    // intensity below goes from 500 to 300 in the same way.
    EXPECT_EQ(std::pair(light.GetFogStart(), light.GetFogEnd()), std::pair(1000.0, 3000.0));
    // One Plane field gives one plane, whatever Count claims.
    ASSERT_EQ(light.GetShadowPlaneCount(), 1);
    // Of the six numbers, the last three are the normal.
    EXPECT_EQ(light.GetShadowPlane(0)->normal, KFbxVector4(0, 0, 1));
    EXPECT_EQ(light.GetShadowIntensity(), 300);
    KFbxSceneTimeSettings& time = scene->GetTimeSettings();
    EXPECT_EQ(time.GetTimeMode(), KTimeMode::kFrames24);
    EXPECT_EQ(time.GetTimelineDefaultTimeSpan().stop, Seconds(1));
    // The marker Out has no block of its own and still counts, which makes the reference index 1
    // valid.
    ASSERT_EQ(time.GetTimeMarkerCount(), 2);
    EXPECT_EQ(time.GetTimeMarker(0)->name, "In");
    EXPECT_EQ(time.GetReferenceTimeIndex(), 1);
    EXPECT_STREQ(scene->GetCameraSettings().GetDefaultCamera(), "Producer Front");

    // The same file with global settings switched off must leave the fog disabled.
    ASSERT_TRUE(Read(file, WithOption(fbx_option::kGlobalSettings, false)));
    EXPECT_FALSE(scene->GetLightSettings().GetFogEnable());
}

TEST_P(Fbx6Settings, LastSwitcherStaysAndItsIndicesFollowTheScenesCameras) {
    ASSERT_TRUE(
        Read(Scene({Model("Camera Switcher", "", {{"CameraIndexName", "Model::B", "A"}}),
                    Model("Backup", "CameraSwitcher"), Model("A", "Camera"), Model("B", "Camera")},
                   {Connect("Model::A"), Connect("Model::B"), Connect("Model::Backup"),
                    Connect("Model::Camera Switcher")},
                   {{"Takes", Block{Take("Cut", 2,
                                         {{"Model", "Model::Backup", Block{}},
                                          {"Model", "Camera Switcher",
                                           Block{Curve("Camera Index", {{0, 1}, {1, 2}, {2, 3}})}}})}}})));
    // Of the two switchers, the one connected last is left under the root, and Backup is gone.
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A", "B", "Camera Switcher"));
    const KFCurve* curve = scene->GetCameraSettings().GetCameraSwitcher()->CameraIndex.GetKFCurve();
    ASSERT_NE(curve, nullptr);
    // The file numbers its cameras B = 1 and A = 2, but the scene has A first and B second. So key
    // 1 means B and becomes 2, key 2 means A and becomes 1, and key 3 names no camera and stays 3.
    EXPECT_THAT((std::vector{curve->KeyGetValue(0), curve->KeyGetValue(1), curve->KeyGetValue(2)}),
                ElementsAre(2, 1, 3));
}

}  // namespace
}  // namespace zntkit::test::fbx6
