/*
 * Holds what the host says to fixed text, mostly without loading a model. ParseCommandLine turns
 * argument strings into a command, or gives none and leaves a reason in the string passed to it.
 * ToSummary and ToJson turn a frame and two numbers into a report. Their tests mostly fill an
 * S3DFrame by hand, whose meshes point into arrays of the test, so those arrays have to outlive
 * the call.
 */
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
    // ElementsAre wants exactly this one entry, so neither --time nor --json may end up among the
    // loader options.
    EXPECT_THAT(command->options, testing::ElementsAre(testing::Pair(LoaderOptionAnimate, 0)));
}

TEST(CommandLine, RefusesWrongUsage) {
    // In order: no model, two models, no value, a sign, a unit, an empty joined value, a joined
    // unit, a name that merely begins with --time, an unknown short option, and two models after
    // the end of options.
    for (const Arguments& arguments : std::vector<Arguments>{{},
                                                             {"a", "b"},
                                                             {"a", "--time"},
                                                             {"a", "--time", "-1"},
                                                             {"a", "--time", "1s"},
                                                             {"a", "--time="},
                                                             {"a", "--time=1s"},
                                                             {"a", "--times=1"},
                                                             {"a", "-x"},
                                                             {"--", "a", "b"}}) {
        // Fresh for each case, so a reason left by an earlier one can't pass for this one's.
        std::string error;
        EXPECT_FALSE(ParseCommandLine(arguments, error));
        EXPECT_NE(error, "");
    }
}

// A time past the loader's range is a whole number all the same, so the reason gives the range.
TEST(CommandLine, SaysWhichTimesItTakes) {
    const std::string reason = "--time takes a whole number of milliseconds from 0 to 4294967295";
    // 4294967296 is 2^32, which cut to 32 bits would turn into 0 and pass as a valid time.
    for (const Arguments& arguments : std::vector<Arguments>{
             {"a", "--time", "99999999999"}, {"a", "--time=4294967296"}, {"a", "--time", "1.5"}}) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(arguments, error));
        EXPECT_EQ(error, reason) << arguments.back();
    }
    std::string error;
    const auto longest = ParseCommandLine(Arguments{"a", "--time", "4294967295"}, error);
    ASSERT_TRUE(longest) << error;
    EXPECT_EQ(longest->milliseconds, 4294967295u);
}

TEST(CommandLine, TakesJoinedTimesAndModelsAfterTheEndOfOptions) {
    std::string error;
    const auto command = ParseCommandLine(Arguments{"--time=250", "--", "-a.fbx"}, error);
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->milliseconds, 250u);
    EXPECT_EQ(command->model, "-a.fbx");
}

// Three records serve stereo hosts; a scene with fewer cameras repeats one, which reads better said once.
TEST(Report, SummaryShowsCameraRecordsThatRepeatRecord0AsSuch) {
    // The two differ in name alone, so the name has to count when records are compared.
    const S3DCamera first{.name = "first", .fieldOfView = 40, .aspect = 1.5f};
    const S3DCamera other{.name = "other", .fieldOfView = 40, .aspect = 1.5f};
    const struct {
        S3DCamera second;
        S3DCamera third;
        const char* lines;
    } cases[] = {
        {first, first, "  1, 2: as 0\n"},
        {first, other, "  1: as 0\n  2: \"other\""},
        {other, first,
         "  1: \"other\" at (0, 0, 0) looking at (0, 0, 0), up (0, 0, 0)\n"
         "    field of view 40, aspect 1.5, from 0 to 0\n  2: as 0\n"},
        {other, other, "  2: \"other\""},
    };
    // Only repeats of record 0 are folded: in the last case record 2 equals record 1, yet it is
    // still written out.
    for (const auto& [second, third, lines] : cases) {
        S3DFrame frame;
        frame.cameras[0] = first;
        frame.cameras[1] = second;
        frame.cameras[2] = third;
        EXPECT_THAT(ToSummary({frame, 0, 0}), HasSubstr(lines));
    }
}

TEST(Report, SummaryPrintsNegligibleValuesAsZero) {
    S3DFrame frame;
    // Here 1e-10 and -4e-12 print as 0 while 2e-9 stays, and negative zero loses its sign.
    frame.cameras[0] = {.name = "c", .aspect = 1, .eye = {1e-10f, -4e-12f, 2e-9f}, .up = {-0.0f, 1, 0}};
    EXPECT_THAT(ToSummary({frame, 0, 0}),
                HasSubstr("\"c\" at (0, 0, 2e-09) looking at (0, 0, 0), up (0, 1, 0)"));
}

TEST(Report, SummaryCountsInTheSingularOnlyForOne) {
    S3DVertex vertices[2];
    S3DTriangleGroup groups[3];
    groups[0].triangleCount = 0;
    groups[1].triangleCount = 1;
    groups[2].triangleCount = 2;
    S3DMesh meshes[2];
    for (std::size_t i = 0; i < std::size(meshes); ++i) {
        meshes[i] = {.vertexCount = static_cast<std::uint32_t>(i + 1), .vertices = vertices};
    }
    // Has to follow the loop, which assigns whole meshes and would reset the groups.
    meshes[0].groupCount = std::size(groups);
    meshes[0].groups = groups;
    S3DFrame frame;
    frame.meshCount = std::size(meshes);
    frame.meshes = meshes;
    const std::string summary = ToSummary({frame, 0, 0});
    // The line end keeps "1 triangles" from matching "1 triangle", and the leading spaces keep "10
    // triangles" from matching "0 triangles".
    for (const char* line :
         {"1 vertex\n", "2 vertices\n", "    0 triangles\n", "    1 triangle\n", "    2 triangles\n"}) {
        EXPECT_THAT(summary, HasSubstr(line));
    }
}

TEST(Report, JsonStaysValidWhateverTheRecordsHold) {
    S3DFrame frame;
    frame.cameras[0] = {
        .name = "a\"\\\n\xFF", .fieldOfView = 0.1f, .aspect = std::numeric_limits<float>::infinity()};
    // JSON has no infinity, hence null, and a byte that isn't UTF-8 becomes U+FFFD. That character
    // stands in an ordinary literal because a raw one would keep the escape as typed.
    EXPECT_THAT(ToJson({frame, 0, 0}), HasSubstr(R"("name":"a\"\\\u000a)"
                                                 "\uFFFD"
                                                 R"(","projectionFlag":0,"fieldOfView":0.1,"aspect":null,)"));
}

TEST(Report, SummaryOfTheSampleNamesItsTexture) {
    const zntkit::test::LoadedModel model{ZNT_SAMPLES_FOLDER "/crate.obj"};
    const std::string summary = ToSummary({model.Frame(), 0, 0});
    // Only part of the texture's path is matched, so what precedes it may vary.
    EXPECT_THAT(summary, HasSubstr("samples/wood.tga"));
    EXPECT_THAT(summary, HasSubstr("Triangles: 12\n"));
}

}  // namespace
}  // namespace znthost
