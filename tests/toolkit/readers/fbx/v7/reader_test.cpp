/*
 * Tests the version 7 reader as a whole: version check, header, documents, references and scene
 * settings. The helpers build the sections for documents and for models that belong to a document
 * or refer to another object. Most tests read through the fixture and check both what arrives in
 * the scene and the error that the reader keeps. Opening already makes the header and the axis
 * settings available, while objects appear only with the read.
 */
#include "tests/toolkit/readers/fbx/v7/fixture.h"

namespace zntkit::test::v7 {
namespace {

using testing::ElementsAre;

ZNT_FBX7_SUITE(Fbx7Reader);

FbxField SceneInfo(const char* type, const char* title) {
    return {"SceneInfo", Block{{"Type", type}, {"MetaData", Block{{"Title", title}}}}};
}

FbxField Document(Id id, const char* name, const char* type, Block fields = {}) {
    return {"Document", id, name, type, fields};
}

// The count is written as given and is not derived from the list, so a test can declare a number
// that doesn't match.
FbxField Documents(const Block& documents, int count = 1) {
    return {"Documents", Block{{"Count", count}}, documents};
}

// The word and value after the sub type carry the extra information: Doc with the id of the owning
// document, or ReferenceTo with the name of a reference.
FbxField ModelWith(Id id, const std::string& name, const char* word, FbxValue value) {
    return {"Model", id, "Model::" + name, "", word, value, Block{}};
}

TEST_P(Fbx7Reader, ImporterTakesVersion7AndRefusesVersion8) {
    const Block fields = Sections({Model(1, "A")}, {Connect(1, 0)});
    ASSERT_TRUE(Import("seven.fbx", Build(fields, GetParam())));
    EXPECT_EQ(importer->GetFileVersion().major, 7);
    EXPECT_NE(FindNode("A"), nullptr);

    EXPECT_FALSE(Import("eight.fbx", BuildFbx(fields, {.encoding = GetParam(), .version = 8000})));
    // The refused import leaves the fixture's reader unset, so the file is opened again directly
    // to get at the error.
    EXPECT_FALSE(Open(fields, {.version = 8000}));
    EXPECT_EQ(ReaderError(), Error::kVersionNotSupportedYet);
}

TEST_P(Fbx7Reader, HeaderDescriptionReachesTheOptionsAndTheFirstReadOnly) {
    const Block header{{"Creator", "Tester"}, SceneInfo("userdata", "Harbour")};
    const FbxField settings =
        Object("GlobalSettings", 2, "", "", {Properties({P("UnitScaleFactor", "double", "", 100.0)})});
    ASSERT_TRUE(
        Open(Sections({Model(1, "A"), settings}, {Connect(1, 0)}), {.version = kVersion, .header = header}));
    EXPECT_EQ(importer->GetFileHeaderInfo().creator, "Tester");
    KFbxAxisSystem axes = KFbxAxisSystem::Predefined2;
    KFbxUnitScale unit;
    // The unit comes from the global settings in the objects, and it has to be known before
    // anything is read.
    ASSERT_TRUE(reader->GetAxisInfo(axes, unit));
    EXPECT_EQ(unit.GetScaleFactor(), 100.0);

    const Owned<KFbxStreamOptions> options = reader->GetReadOptions(true);
    // Asking for options must not use up the description, since the read below asks for its own
    // options and still has to find the title.
    EXPECT_EQ(KFbxObjectCast<KFbxStreamOptionsFbxReader>(options.get())->GetDocumentInfo()->Title, "Harbour");
    scene = Make<KFbxScene>();
    ASSERT_TRUE(ReadInto(scene));
    EXPECT_EQ(scene->GetDocumentInfo()->Title, "Harbour");
    ASSERT_TRUE(ReadInto(scene));
    // The second read into the same scene no longer has the description. It also starts from an
    // emptied scene, or A would be there twice.
    EXPECT_EQ(scene->GetDocumentInfo(), nullptr);
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A"));
}

TEST_P(Fbx7Reader, DocumentsGetTheirClassRootAndMembers) {
    // The first document describes the scene being read, and the ids 20 and 21 stand for root
    // nodes that the connections can use. With an unknown type the root decides: Inner has one and
    // becomes a scene, Lib has none and becomes a plain document. The count of 1 doesn't limit the
    // list of three.
    const FbxField documents = Documents({
        Document(10, "Main", "", {{"RootNode", Id{20}}, SceneInfo("UserData", "Own")}),
        Document(11, "Inner", "Unheard of", {{"RootNode", Id{21}}}),
        Document(12, "Lib", "Unheard of"),
    });
    ASSERT_TRUE(Read(Sections(
        {Model(1, "A"), ModelWith(2, "B", "Doc", Id{11}), ModelWith(3, "Lib::C", "Doc", Id{12})},
        {Connect(1, 20), Connect(2, 21), {"C", "OD", Id{11}, Id{10}}, Connect(12, 10)}, {documents})));
    EXPECT_STREQ(scene->GetName(), "Main");
    EXPECT_EQ(scene->GetDocumentInfo()->Title, "Own");
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A"));

    ASSERT_NE(scene->GetSrc<KFbxDocument>(1), nullptr);
    const auto* inner = KFbxObjectCast<KFbxScene>(scene->GetSrc<KFbxDocument>(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_THAT(ChildNames(inner->GetRootNode()), ElementsAre("B"));
    const KFbxDocument* library = scene->GetSrc<KFbxDocument>(1);
    EXPECT_EQ(KFbxObjectCast<KFbxScene>(library), nullptr);
    // C has no connection and belongs to Lib by its Doc value alone. The document's name in front
    // of its own name is removed.
    EXPECT_STREQ(library->GetSrc<KFbxNode>()->GetName(), "C");
}

TEST_P(Fbx7Reader, PlainDocumentGetsARootNodeAndNoDeformers) {
    ASSERT_TRUE(Open(
        Sections({Model(1, "A"), Object("Deformer", 2, "", "Skin"), Object("Pose", 3, "", "CharacterPose")},
                 {Connect(1, 0)}, {Documents({Document(10, "Main", "", {{"RootNode", Id{0}}})})})));
    auto* document = Make<KFbxDocument>();
    ASSERT_TRUE(ReadInto(document));
    // The two members are the root node and A. The deformer and the character pose are left out,
    // as the target is not a scene.
    EXPECT_EQ(document->RootProperty.GetSrcObjectCountByClass(KFbxObject::ClassId), 2);
    EXPECT_STREQ(document->GetSrc<KFbxNode>()->GetName(), "RootNode");
    EXPECT_THAT(ChildNames(document->GetSrc<KFbxNode>()), ElementsAre("A"));
}

TEST_P(Fbx7Reader, DocumentsThatCannotExistFailTheRead) {
    const FbxField main = Document(10, "Main", "");
    for (const FbxField& documents :
         {Documents({main}, 0), Documents({main, Document(11, "Odd", "KFbxMesh")})}) {
        EXPECT_FALSE(Read({documents}));
        EXPECT_EQ(ReaderError(), Error::kFileCorrupted);
    }
}

TEST_P(Fbx7Reader, ReferencesInstanceObjectsOfThisFileAndOfLoadedDocuments) {
    // The external reference looks for a loaded document by its name, so Lib and its node have to
    // exist before the read.
    KFbxNode* shared = KFbxNode::CreateInScene(Make<KFbxDocument>("Lib"), "Shared");
    KFbxPropertyHandle::CreateOnObject(shared, "Mass", DataType::kNumber).Set(9.0);
    const auto external = [](const char* name, const char* object) {
        return FbxField{"Reference", name, "External", Block{{"Object", object}, {"DocumentPath", "Lib"}}};
    };
    const Block references{{"Reference", "near", "Internal", Block{{"Object", Id{1}, "Model::A"}}},
                           external("far", "Model::Shared"),
                           external("lost", "Model::Lost")};
    ASSERT_TRUE(Read(
        Sections({Model(1, "A", {P("Mass", "double", "", 4.0)}), ModelWith(2, "B", "ReferenceTo", "near"),
                  ModelWith(3, "C", "ReferenceTo", "far"), ModelWith(4, "D", "ReferenceTo", "lost")},
                 {Connect(2, 0), Connect(3, 0), Connect(4, 0)}, {{"References", references}})));
    // A serves only as the origin of an instance and is not connected to the root, so it is
    // missing here.
    ASSERT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("B", "C", "D"));
    EXPECT_EQ(FindNode("B")->RootProperty.FindChild("Mass").Get<double>(), 4.0);
    EXPECT_EQ(FindNode("C")->RootProperty.FindChild("Mass").Get<double>(), 9.0);
    // A reference that can't be resolved still gives a node, just without the properties of the
    // original. The read succeeds and only the reader's error tells of it.
    EXPECT_FALSE(FindNode("D")->RootProperty.FindChild("Mass").IsValid());
    EXPECT_EQ(ReaderError(), Error::kUnidentified);
}

TEST_P(Fbx7Reader, SettingsKeepFogAlphaAndALaterReferenceMarker) {
    const Block time{{"Time", KTime(5)}};
    ASSERT_TRUE(Read(
        {{"Version5", Block{{"FogOptions", Block{{"FogColor", 0.0, 0.0, 0.0, 0.25}}},
                            {"Settings", Block{{"TimeMarker", "a", time},
                                               {"TimeMarker", "no block"},
                                               {"TimeMarker", "b", time},
                                               {"ReferenceTimeIndex", 1}}},
                            {"RendererSetting", Block{{"DefaultCamera", "Model::Model::Producer Top"}}}}}}));
    EXPECT_EQ(scene->GetLightSettings().GetFogColor().Alpha(), 0.25);
    EXPECT_EQ(scene->GetTimeSettings().GetTimeMarkerCount(), 2);
    EXPECT_EQ(scene->GetTimeSettings().GetReferenceTimeIndex(), 1);
    // Both prefixes in front of the camera's name are removed, not just the first.
    EXPECT_STREQ(scene->GetCameraSettings().GetDefaultCamera(), "Producer Top");
}

}  // namespace
}  // namespace zntkit::test::v7
