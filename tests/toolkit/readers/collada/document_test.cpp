/*
 * Checks the layers below geometry and animation: the number scanners, the typed access to
 * <source> arrays, and the reader's handling of asset data, versions, libraries and malformed
 * files. The first tests call the scanners and sources directly, while the later ones import whole
 * documents and compare the messages. Where ElementsAre is used on messages, an extra or reordered
 * one fails the test too.
 */
#include "tests/toolkit/readers/collada/collada_fixture.h"
#include "toolkit/readers/collada/reader.h"
#include "toolkit/readers/collada/scanners.h"
#include "toolkit/readers/collada/sources.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit::test::dae {
namespace {

using testing::StartsWith;

// Every token gives one number even when it is not a plain one, so that later values keep their
// positions: "1.#INF" gives 1, "NaN" and "-INF" give 0 and "7x" gives 7. The 0.1f shows that a
// value is rounded to float before it is stored as double.
TEST(ColladaScanners, EachTokenIsOneNumberInSinglePrecision) {
    HookVector<double> numbers;
    collada::DaeParseDoubles("\n 1e3 2 +3 0.1 -2.5E-2\t.5 1.#INF NaN -INF 7x ", numbers);
    EXPECT_THAT(numbers, ElementsAre(1000, 2, 3, 0.1f, -0.025f, 0.5, 1, 0, 0, 7));
}

// Characters that do not belong to an integer are dropped without ending the token: "7/3" reads as
// 73 and "1.5" as 15. Too large a number becomes the largest int.
TEST(ColladaScanners, IntegersSkipOtherCharactersAndSaturate) {
    HookVector<int> numbers;
    collada::DaeParseInts(" 7/3 --4 -12\n1.5 99999999999999999999 ", numbers);
    EXPECT_THAT(numbers, ElementsAre(73, 4, -12, 15, 2147483647));
}

TEST(ColladaSources, AccessorMustAgreeWithTheText) {
    // "short" declares six numbers and has three. The product of -2 and -1 matches the two numbers
    // of "negative", so the signs have to be checked as well, and the product for "huge" does not
    // fit an int.
    const XmlDocument document = XmlDocument::Parse(
        Element("mesh", Source("six", "0 1 2 3 4 5", 2, 3) + Source("short", "0 1 2", 2, 3) +
                            Source("negative", "0 1", -2, -1) +
                            Source("huge", "0 1 2", 2000000000, 2000000000) + Source("flat", "0 1", 2)));
    collada::DaeSources sources(document.Root());
    EXPECT_EQ(sources.Doubles("#six")->size(), 6u);
    EXPECT_EQ(sources.Doubles("#six"), sources.Doubles("#six"));
    // Vectors take the first two of each three numbers, and colors without a fourth get alpha 1. A
    // stride of one is too short for either.
    EXPECT_THAT(*sources.Vector2s("#six"), ElementsAre(KFbxVector2(0, 1), KFbxVector2(3, 4)));
    EXPECT_THAT(*sources.Colors("#six"), ElementsAre(KFbxColor(0, 1, 1, 1), KFbxColor(1, 1, 1, 1)));
    EXPECT_FALSE(sources.Vector2s("#flat") || sources.Colors("#flat"));
    for (const char* bad : {"#short", "#negative", "#huge"}) {
        EXPECT_FALSE(sources.Doubles(bad) || sources.Vector2s(bad) || sources.Vector4s(bad) ||
                     sources.Matrices(bad))
            << bad;
    }
}

using ColladaDocument = ColladaTest;

TEST_F(ColladaDocument, AssetIsRecordedButNotApplied) {
    ASSERT_TRUE(
        LoadDocument(Document(Scene(Node("a", "<translate>1 2 3</translate>")),
                              "<contributor><author>Ann</author><comments>Draft</comments></contributor>"
                              "<title>Room</title><unit meter='0.01'/><up_axis>Z_UP</up_axis>")));
    // The factor is in centimeters, so 0.01 meters is 1.0. The node further down keeps its
    // translation of (1, 2, 3): neither unit nor up axis is worked into the coordinates.
    EXPECT_EQ(scene->GetGlobalSettings()->UnitScaleFactor.Get(), 1.0);
    EXPECT_EQ(scene->GetGlobalSettings()->GetAxisSystem(),
              KFbxAxisSystem(UpVector::kZ, FrontVector::kNegativeSecond, Handedness::kRight));
    const KFbxDocumentInfo& info = *scene->GetDocumentInfo();
    EXPECT_STREQ((info.Author + info.Comment + info.Title).CStr(), "AnnDraftRoom");
    EXPECT_THAT(FindNode("a")->LclTranslation.Get(), Near(1, 2, 3));
    EXPECT_STREQ(scene->GetCurrentTakeName(), "Take 001");
    EXPECT_EQ(scene->GetTimeSettings().GetTimelineDefaultTimeSpan(), KTimeSpan());
    EXPECT_THAT(Messages(), ElementsAre());

    // A unit of 0.00001 meters would be a factor of 0.001; instead the reader warns and uses 100,
    // which is one meter.
    ASSERT_TRUE(LoadDocument(Document("", "<unit meter='0.00001'/><up_axis>UP</up_axis>")));
    EXPECT_EQ(scene->GetGlobalSettings()->UnitScaleFactor.Get(), 100.0);
    EXPECT_THAT(Messages(), ElementsAre(StartsWith("Warning: Meter conversion"),
                                        "Warning: Unrecognized up_axis value: UP"));
}

TEST_F(ColladaDocument, OtherVersionsWarn) {
    // "1.10" counts as newer than 1.4, so the parts are compared as whole numbers and not as a
    // decimal fraction, where 1.10 would be less. A version without a dot, as below, stops the
    // import.
    for (const char* version : {"1.5.0", "1.10", "2.0"}) {
        ASSERT_TRUE(LoadDocument(Document("", "", version)));
        EXPECT_THAT(Messages(),
                    ElementsAre(std::string("Warning: Collada format ") + version +
                                " newer than supported format 1.4.*. Might be weakly supported."));
    }
    for (const char* version : {"1.3.9", "0.9"}) {
        ASSERT_TRUE(LoadDocument(Document("", "", version)));
        EXPECT_THAT(Messages(), ElementsAre(StartsWith("Warning: Old Collada format (")));
    }
    EXPECT_FALSE(LoadDocument(Document("", "", "14")));
    EXPECT_EQ(Messages().front(), "ERROR: Bad syntax for version number (14)");
}

TEST_F(ColladaDocument, UnusedAndUnsupportedLibrariesOnlyWarn) {
    ASSERT_TRUE(
        Load("<library_nodes/><library_nodes/><library_effects><effect/></library_effects><odd/>"
             "<library type='PHYSICS'/><library type='LIGHT'><light id='lamp'/></library>" +
             Scene(Node("a", Instance("light", "lamp")))));
    // Two <library_nodes> lead to one warning, and so do two of the old <library> elements. The
    // light in the old form is still found by its instance, as no message about it follows.
    EXPECT_THAT(Messages(),
                ElementsAre("Warning: library type not supported: library_nodes",
                            StartsWith("Warning: library_effects exists but there is no library_materials"),
                            "Warning: unknown structure in the main structure: <odd>",
                            "Warning: structure library is deprecated in Collada 1.4.",
                            "Warning: library type not supported: PHYSICS"));
}

TEST_F(ColladaDocument, WrongStructureIsRefused) {
    // <scene> has to be the last element, and <library_materials> cannot do without effects,
    // whereas effects without materials just warn in the test above.
    ExpectRefused({
        {"<library type='ODD'/>", "Unrecognized library element: ODD"},
        {"<library_materials/>", "Unable to parse xml/dae file\n"},
        {"<scene/><extra/>", "extra structure at the end of the main structure: <extra>"},
        {"<scene><instance_visual_scene url='#none'/></scene>", "Scene not found: #none"},
        {"<scene><odd/></scene>", "structure odd unknown"},
    });
    EXPECT_FALSE(LoadDocument("<COLLADA version='1.4.1'><scene/></COLLADA>"));
    EXPECT_EQ(Messages().front(), "ERROR: <asset> node not found, at node: <scene>");
}

TEST_F(ColladaDocument, ForeignAndUnsafeXmlIsRefused) {
    std::string deep;
    for (int level = 0; level < 1000; ++level)
        deep = Node("n", deep);
    // A foreign root, an unclosed tag, nesting a thousand levels deep and an entity declaration
    // all end in the same single message, before anything else is reported.
    for (const std::string& document :
         {std::string("<other/>"), std::string("<COLLADA"), Document(Scene(deep)),
          "<!DOCTYPE COLLADA [<!ENTITY a 'text'>]>" + Document("", "<title>&a;</title>")}) {
        EXPECT_FALSE(LoadDocument(document));
        EXPECT_THAT(Messages(), ElementsAre("ERROR: Unable to parse xml/dae file\n"));
    }
}

TEST_F(ColladaDocument, ReaderReportsMisuse) {
    using Error = KFbxReader::Error;
    KFbxReaderCollada reader(*manager);
    const auto last_error = [&] { return static_cast<Error>(reader.GetLastErrorID()); };
    EXPECT_FALSE(reader.FileClose());
    EXPECT_EQ(reader.GetReadOptions(false), nullptr);
    EXPECT_EQ(last_error(), Error::kFileNotOpened);

    // Opening succeeds although the root is wrong, because the content is not judged until Read.
    // Read looks at the options first, so null options are reported ahead of the bad content, and
    // the file can still be closed after both failures.
    ASSERT_TRUE(reader.FileOpen(folder.Write("bad.dae", "<other/>")));
    EXPECT_FALSE(reader.Read(Make<KFbxScene>(), nullptr));
    EXPECT_EQ(last_error(), Error::kStreamOptionsNotSet);
    EXPECT_FALSE(reader.Read(Make<KFbxScene>(), reader.GetReadOptions(false).get()));
    EXPECT_EQ(last_error(), Error::kFileCorrupted);
    EXPECT_STREQ(reader.GetMessage().CStr(), "Unable to parse xml/dae file\n");
    EXPECT_TRUE(reader.FileClose());
}

}  // namespace
}  // namespace zntkit::test::dae
