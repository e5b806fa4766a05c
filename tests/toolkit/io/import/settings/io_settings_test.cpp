/*
 * Checks that a tree of import settings keeps its values, flags, limits, labels and enum items
 * when it goes through an XML file, and that reading changes only properties the tree already has.
 * Each test starts from the small tree that the fixture builds, and writes its files to a
 * temporary folder. The last test fills a tree with the options of several formats instead, and
 * looks at which of them reach the file.
 */
#include "toolkit/io/import/settings/io_settings.h"

#include <gmock/gmock.h>

#include "tests/support/manager_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/time.h"
#include "toolkit/io/import/registration.h"
#include "toolkit/io/import/settings/format_settings.h"

namespace zntkit {
namespace {

using testing::HasSubstr;

class IOSettingsTest : public ManagerTest {
protected:
    IOSettingsTest() : ManagerTest(RegisterImportClasses) {}

    KFbxIOSettings* MakeSettings() {
        auto* made = Make<KFbxIOSettings>("any name");
        const auto group = made->AddPropertyGroup(made->RootProperty, "Group", DataType::kString, "A group");
        const std::pair<const char*, DataType> options[] = {
            {"On", DataType::kBool},     {"Count", DataType::kInteger}, {"Scale", DataType::kNumber},
            {"Text", DataType::kString}, {"Start", DataType::kTime},    {"Mode", DataType::kEnum}};
        for (const auto& [name, type] : options) {
            made->AddProperty(group, name, type, "");
        }
        return made;
    }

    test::TempFolder folder;
    // Built after the base class, whose constructor is handed the import classes. A test that
    // needs a second tree of the same shape calls MakeSettings again.
    KFbxIOSettings* settings = MakeSettings();
};

TEST_F(IOSettingsTest, TreeSurvivesWritingAndReading) {
    KTime start;
    start.SetTimeString("001:02:03.04", KTimeMode::kGlobal, KTimeFormat::kTimecode);
    settings->GetProperty("Group|On").Set(true);
    settings->GetProperty("Group|On").ModifyFlag(SettingFlag::kBoolGroup | SettingFlag::kExpanded, true);
    settings->GetProperty("Group|Count").Set(-12345678);
    settings->GetProperty("Group|Count").SetLimits(-20000000, 9);
    settings->GetProperty("Group|Scale").Set(0.25);
    settings->GetProperty("Group|Text").Set("<a> & \"b\"\n");
    settings->GetProperty("Group|Start").Set(start);
    settings->GetProperty("Group|Mode").AddEnumValue("Slow");
    settings->GetProperty("Group|Mode").AddEnumValue("Fast");
    settings->GetProperty("Group|Mode").Set(1);
    // "A group" from MakeSettings appears in the file as lbENU and this label as lbDEU. A property
    // added with an empty label gets its own name there, as lbENU="On" shows.
    settings->GetPropertyInfo(settings->GetProperty("Group")).labels[KFbxIOSettingsPropertyInfo::kGerman] =
        "Gruppe";
    ASSERT_TRUE(settings->WriteXmlFile(folder.Path("first.xml")));

    // The fresh tree has the same properties but default values and no enum items, so whatever
    // matches below must have come from the file.
    KFbxIOSettings* read = MakeSettings();
    ASSERT_TRUE(read->ReadXmlFile(folder.Path("first.xml")));
    // A path may begin with the name of the root: this finds the same property as "Group|Start".
    EXPECT_EQ(read->GetProperty("IOSRoot|Group|Start").Get<KTime>(), start);
    // The value is kept in an XML attribute, where a parser turns a raw line end into a space, so
    // this holds only if the line end is written as a character reference.
    EXPECT_EQ(read->GetProperty("Group|Text").Get<KString>(), "<a> & \"b\"\n");
    ASSERT_TRUE(read->WriteXmlFile(folder.Path("second.xml")));
    const std::string text = folder.Read("second.xml");
    // Equal texts cover every attribute at once, including those that have no check of their own
    // here.
    EXPECT_EQ(text, folder.Read("first.xml"));
    for (const char* expected :
         {R"(<IOSRoot UIH="1" UID="0" UIG="1" UIX="0" UIP="0")", R"(lbENU="A group" lbDEU="Gruppe")",
          R"(<On UIH="0" UID="0" UIG="0" UIBG="1" UIX="1" lbENU="On")", R"(dt="Bool" v="1")",
          R"(v="-12345678" min="-20000000" max="9")", R"(dt="Number" v="0.25"/>)", R"(v="001:02:03.04")",
          R"(enumSelected="Fast" v="1" enumItem_0="Slow" enumItem_1="Fast")"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
}

TEST_F(IOSettingsTest, ReadingUpdatesOnlyWhatExists) {
    const KFbxPropertyHandle mode = settings->GetProperty("Group|Mode");
    mode.AddEnumValue("Slow");
    // The selected name wins over the number: "Slow" gives 0 although v is 1. "Missing" names no
    // item, so v decides and gives 1.
    for (const auto& [selected, index] : {std::pair{"Missing", 1}, std::pair{"Slow", 0}}) {
        ASSERT_TRUE(settings->ReadXmlFile(folder.Write(
            "a.xml", std::string("<Group><New><Count v='5'/></New>") +
                         "<Mode dt='Enum' v='1' enumItem_0='SLOW' enumItem_1='Fast' enumSelected='" +
                         selected + "'/></Group>")));
        EXPECT_EQ(mode.Get<int>(), index);
    }
    // "SLOW" matches the existing "Slow" regardless of case, and "Fast" is added by the first read
    // but not again by the second, which leaves two items.
    EXPECT_EQ(mode.GetEnumCount(), 2);
    // The 5 in the file belongs to a Count below the unknown New. That whole branch is skipped, so
    // the Count directly in Group keeps its 0.
    EXPECT_EQ(settings->GetProperty("Group|Count").Get<int>(), 0);
    EXPECT_FALSE(settings->GetProperty("Group|New").IsValid());
    EXPECT_FALSE(settings->ReadXmlFile(folder.Write("a.xml", "<Group>")));
}

TEST_F(IOSettingsTest, NameThatXmlForbidsFailsTheWrite) {
    settings->AddProperty(settings->RootProperty, "two words", DataType::kBool, "");
    EXPECT_FALSE(settings->WriteXmlFile(folder.Path("a.xml")));
    EXPECT_FALSE(folder.Has("a.xml"));
}

TEST_F(IOSettingsTest, FormatsAddTheirOptionsAndOnlySavedOnesAreWritten) {
    ReaderObjIOSettings(*settings);
    // Without the groups Import, AdvOptGrp and FileFormat in place, a format adds nothing and
    // doesn't create them itself.
    EXPECT_FALSE(settings->GetProperty("Import").IsValid());
    KFbxPropertyHandle formats = settings->RootProperty;
    for (const char* name : {"Import", "AdvOptGrp", "FileFormat"}) {
        // Each group becomes the parent of the next, so formats ends at
        // Import|AdvOptGrp|FileFormat.
        formats = settings->AddPropertyGroup(formats, name, DataType::kString, "");
    }
    for (const auto fill : {FbxReaderIOSettings, Reader3dsIOSettings, ReaderObjIOSettings}) {
        fill(*settings);
    }
    EXPECT_TRUE(formats.FindHierarchical("Fbx|SOPT_FBX_MODEL").Get<bool>());
    EXPECT_FALSE(formats.FindHierarchical("Fbx|SOPT_FBX_TEMPLATE").Get<bool>(true));
    ASSERT_TRUE(settings->WriteXmlFile(folder.Path("a.xml")));
    EXPECT_THAT(folder.Read("a.xml"),
                testing::AllOf(HasSubstr("<SOPT_3DS_TAKE_NAME"), HasSubstr("<SOPT_OBJ_REFERENCENODE"),
                               testing::Not(HasSubstr("SOPT_FBX"))));
}

}  // namespace
}  // namespace zntkit
