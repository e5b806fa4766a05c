/*
 * Checks the import option objects in three steps: what a new one holds, what a copy takes from
 * its original, and what Reset leaves behind. The tests read options by name through GetOption and
 * judge a copy only after its original has been reset, so state shared between the two would show.
 */
#include <gmock/gmock.h>

#include "tests/support/manager_fixture.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/options/format_options.h"
#include "toolkit/io/import/registration.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

class OptionsTest : public ManagerTest {
protected:
    OptionsTest() : ManagerTest(RegisterImportClasses) {}

    // Lists the direct children of the root property that are boolean and false, in sibling order.
    // Callers match with ElementsAre, so adding, removing or reordering such an option changes the
    // expected lists.
    static std::vector<std::string> SwitchesOff(const KFbxStreamOptions& options) {
        std::vector<std::string> names;
        for (auto option = options.RootProperty.GetChild(); option.IsValid(); option = option.GetSibling()) {
            // The type is tested first, so Get<bool> is called on boolean properties only.
            if (option.GetDataType() == DataType::kBool && !option.Get<bool>())
                names.emplace_back(option.GetName());
        }
        return names;
    }
};

TEST_F(OptionsTest, EveryNewObjectHoldsTheDefaults) {
    // Changes one object before the next is made: if the change reached the class's defaults,
    // "MODEL" would appear in the list below.
    Make<KFbxStreamOptionsFbxReader>()->GetOption("MODEL").Set(false);
    const auto* fbx = Make<KFbxStreamOptionsFbxReader>();
    EXPECT_THAT(SwitchesOff(*fbx), ElementsAre("PASSWORD ENABLE", "TEMPLATE", "MERGE LAYER AND TIMEWARP"));
    EXPECT_EQ(fbx->GetOption("CHARACTER COUNT").GetLabel(), "FBX Reader Caracter Count");
    EXPECT_FALSE(fbx->GetOption("Password").IsValid());

    EXPECT_THAT(SwitchesOff(*Make<KFbxStreamOptions3dsReader>()), ElementsAre("REFERENCENODE", "FILTER"));
    EXPECT_THAT(SwitchesOff(*Make<KFbxStreamOptionsDxfReader>()), ElementsAre("OBJECT DERIVATION LABEL"));
    EXPECT_TRUE(Make<KFbxStreamOptionsObjReader>()->IsOn("REFERENCENODE"));
    EXPECT_EQ(Make<KFbxStreamOptionsMotionReader>()->GetOption("FRAME RATE").Get<double>(), 30.0);
}

TEST_F(OptionsTest, CopyKeepsValuesOfEveryTypeThatResetClears) {
    auto* options = Make<KFbxStreamOptionsMotionReader>("motion");
    // One option per value type, each set away from its default. A value equal to the default,
    // such as 30.0 for "FRAME RATE", would fail the last check, which expects the copy to differ
    // from a fresh object.
    options->GetOption("LIMITS").Set(true);
    options->GetOption("FRAME COUNT").Set(7);
    options->GetOption("FRAME RATE").Set(12.5);
    options->GetOption("TAKE NAME").Set("Run");
    options->GetOption("START").Set(KTime(5));
    KFbxObject* container = Make();
    EXPECT_EQ(options->Clone(container, CloneType::kInstance), nullptr);
    const auto* copy = options->TypedClone(container, CloneType::kCopy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(container->GetSrc(), copy);

    const auto* fresh = Make<KFbxStreamOptionsMotionReader>();
    const char* const names[] = {"LIMITS", "FRAME COUNT", "FRAME RATE", "TAKE NAME", "START"};
    for (const char* name : names)
        EXPECT_TRUE(copy->GetOption(name).CompareValue(options->GetOption(name))) << name;
    // Must follow the comparison above, which needs the original's values still set.
    options->Reset();
    for (const char* name : names) {
        EXPECT_TRUE(options->GetOption(name).CompareValue(fresh->GetOption(name))) << name;
        EXPECT_FALSE(copy->GetOption(name).CompareValue(fresh->GetOption(name))) << name;
    }
}

TEST_F(OptionsTest, CopyOfFbxOptionsOwnsItsFindings) {
    auto* options = Make<KFbxStreamOptionsFbxReader>();
    // Counted after the options exist but before the document info and the copy do, so the final
    // check holds only if both are gone by then.
    const int object_count = manager->GetObjectCount();
    options->take_infos.emplace_back().name = "Walk";
    options->SetDocumentInfo(Make<KFbxDocumentInfo>());
    options->GetDocumentInfo()->Title = "Title";

    auto* copy = options->TypedClone(nullptr, CloneType::kCopy);
    options->Reset();
    EXPECT_TRUE(options->take_infos.empty());
    EXPECT_EQ(copy->take_infos.at(0).name, "Walk");
    ASSERT_NE(copy->GetDocumentInfo(), nullptr);
    EXPECT_EQ(copy->GetDocumentInfo()->Title, "Title");
    copy->Destroy();
    EXPECT_EQ(manager->GetObjectCount(), object_count);
}

}  // namespace
}  // namespace zntkit
