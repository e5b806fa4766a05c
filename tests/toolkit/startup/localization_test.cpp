/*
 * Translation files are written into a temporary folder around a library's document path, and
 * texts are then looked up through the library, its localization tables or the manager. The
 * language comes from the file name, and within a file the language attributes decide which texts
 * count.
 */
#include <gmock/gmock.h>

#include "tests/support/manager_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/library.h"
#include "toolkit/scene/localization/localization_manager.h"
#include "toolkit/startup/startup.h"

namespace zntkit {
namespace {

class LocalizationTest : public ManagerTest {
protected:
    // Members are initialized before this body runs, so the folder and the library both exist when
    // the path is set.
    LocalizationTest() : ManagerTest(RegisterToolkit) {
        library->GetDocumentInfo()->DocumentUrl.Set(folder.Path("library.fbx"));
    }

    test::TempFolder folder;
    KFbxLibrary* library = Make<KFbxLibrary>();
};

TEST_F(LocalizationTest, LibraryTranslatesFromTheFileBesideIt) {
    // A unit is keyed by its id, or by its source text if it has none, so "Unused" is no key but
    // "Color" is. For the repeated id the later unit wins, and its German target is passed over.
    folder.Write("library.fbm/ZUVEZARI-en.xlf", R"(<xliff>
        <FILE source-language="EN"><body>
            <trans-unit id="twice"><source>Unused</source><target>first</target></trans-unit>
            <trans-unit id="twice"><target>second</target><target xml:lang="de">zweite</target></trans-unit>
            <trans-unit><source>Color</source><target xml:lang="en">Colour &amp; tint</target></trans-unit>
            <trans-unit><source xml:lang="de">Farbe</source><target>foreign source</target></trans-unit>
        </body></FILE>
        <file source-language="en" target-language="de"><trans-unit id="a"><target>no</target></trans-unit></file>
        <file><trans-unit id="b"><target>no</target></trans-unit></file></xliff>)");
    EXPECT_STREQ(library->GetLocalizedString("twice"), "second");
    EXPECT_STREQ(library->GetLocalizedString("Color"), "Colour & tint");
    // A key that is not found comes back as its own text; case matters, so "color" misses "Color".
    for (const char* missing : {"Unused", "color", "Farbe", "a", "b", ""}) {
        EXPECT_STREQ(library->GetLocalizedString(missing), missing);
    }
    EXPECT_STREQ(library->GetLocalizedString("a", "default"), "default");
    EXPECT_STREQ(manager->Localize("twice"), "second");
}

TEST_F(LocalizationTest, LanguagesComeFromFileNames) {
    const std::string text = "<trans-unit id='key'><target>text</target></trans-unit>";
    // Only the first name counts: its base name may differ in case, but "XLF", a missing language
    // or another base name rules a file out.
    for (const char* name : {"zuvezari-DE.xlf", "ZUVEZARI-fr.XLF", "ZUVEZARI.xlf", "other-it.xlf"}) {
        folder.Write(name, text);
    }
    folder.Write("ZUVEZARI-en.xlf", "<!DOCTYPE x [<!ENTITY e 'x'>]>" + text);
    KFbxLocalizationManager& localization = library->GetLocalization();
    EXPECT_THAT(localization.GetLanguages(), testing::ElementsAre("DE", "en"));
    EXPECT_STREQ(KFbxLocalizationGetString(localization.GetTable("de"), "key"), "text");
    EXPECT_EQ(localization.GetDefaultTable(), nullptr);

    // Once the file is rewritten without its DOCTYPE, the table for "en" has the key.
    folder.Write("ZUVEZARI-en.xlf", text);
    EXPECT_TRUE(KFbxLocalizationHasString(localization.GetTable("en"), "key"));
}

}  // namespace
}  // namespace zntkit
