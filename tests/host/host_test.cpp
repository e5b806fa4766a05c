#include <gmock/gmock.h>

#include <limits>

#include "host/support/command_line.h"
#include "tests/support/loaded_model.h"

namespace znthost {
namespace {

using Arguments = std::vector<std::string>;
using testing::HasSubstr;

TEST(CommandLine, TakesModelTimeAndOptionsInAnyOrder) {
    std::string error;
    const auto command =
        ParseCommandLine(Arguments{"--time", "1500", "a.fbx", "--no-animate", "--json"}, error);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->model, "a.fbx");
    EXPECT_EQ(command->milliseconds, 1500u);
    EXPECT_TRUE(command->json);
    EXPECT_THAT(command->options, testing::ElementsAre(testing::Pair(LoaderOptionAnimate, 0)));
}

TEST(CommandLine, RefusesWrongUsage) {
    for (const Arguments& arguments : std::vector<Arguments>{
             {}, {"a", "b"}, {"a", "--time"}, {"a", "--time", "-1"}, {"a", "--time", "1s"}, {"a", "-x"}}) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(arguments, error));
        EXPECT_NE(error, "");
    }
}

TEST(Report, JsonStaysValidWhateverTheRecordsHold) {
    S3DFrame frame;
    frame.cameras[0] = {
        .name = "a\"\\\n\xFF", .fieldOfView = 0.1f, .aspect = std::numeric_limits<float>::infinity()};
    EXPECT_THAT(ToJson({frame, 0, 0}), HasSubstr(R"("name":"a\"\\\u000a)"
                                                 "\uFFFD"
                                                 R"(","projectionFlag":0,"fieldOfView":0.1,"aspect":null,)"));
}

TEST(Report, SummaryOfTheSampleNamesItsTexture) {
    const zntkit::test::LoadedModel model{ZNT_SAMPLES_FOLDER "/crate.obj"};
    const std::string summary = ToSummary({model.Frame(), 0, 0});
    EXPECT_THAT(summary, HasSubstr("samples/wood.tga"));
    EXPECT_THAT(summary, HasSubstr("Triangles: 12\n"));
}

}  // namespace
}  // namespace znthost
