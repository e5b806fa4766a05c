#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory.h"
#include "tests/toolkit/readers/obj/obj_fixture.h"
#include "toolkit/core/arena.h"
#include "toolkit/io/file/streams/memory_file.h"
#include "toolkit/readers/obj/parser.h"
#include "toolkit/readers/obj/reader_obj.h"
#include "toolkit/readers/obj/statement_reader.h"

namespace zntkit {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(ObjTest, GroupsHangSortedBelowAReferenceNode) {
    const std::string model =
        kSquare + "g b\nf -1 -2 -3\ng A\nf 1 2 3\ng c\nf 1 2 3\ng a\nf 1 3 4\ng unused\n";
    ASSERT_TRUE(Read(model));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("m_root"));
    EXPECT_THAT(ChildNames(FindNode("m_root")), ElementsAre("A", "b", "c"));
    EXPECT_EQ(Mesh("A").GetPolygonCount(), 2);
    EXPECT_THAT(Items(Mesh("b").ControlPoints()),
                ElementsAre(KFbxVector4(0, 1, 0), KFbxVector4(1, 1, 0), KFbxVector4(1, 0, 0)));
    EXPECT_EQ(Mesh("b").GetScene(), scene);

    ASSERT_TRUE(Import("m.obj", model, WithOption(format_option::kReferenceNode, false)));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A", "b", "c"));
}

TEST_F(ObjTest, OnlyTheFirstBlankOfAGroupNameIsReplaced) {
    ASSERT_TRUE(Read(kSquare + "g a b c\nf 1 2 3\ng my\tpart \nf 1 2 3\ng\nf 1 2 3"));
    EXPECT_THAT(ChildNames(FindNode("m_root")), ElementsAre("a_b c", "default", "my_part"));
}

TEST_F(ObjTest, FileWithoutFacesGivesOnlyTheReferenceNode) {
    for (const char* content : {"", "\xEF\xBB\xBF", "# nothing\n\n \t\r\n#more", "curv 0 1\nv 1\n"}) {
        ASSERT_TRUE(Read(content)) << content;
        ASSERT_NE(FindNode("m_root"), nullptr);
        EXPECT_THAT(ChildNames(FindNode("m_root")), IsEmpty());
        EXPECT_EQ(ImportMessage(), "");
    }
}

TEST_F(ObjTest, EveryLayoutOfLinesReadsTheSame) {
    const std::string layouts[] = {
        "\xEF\xBB\xBFv 0 0 0\nv 2.5 0 0\nv 0 1 0\nf 1 2 3",
        "v 0 0 0\r\nv +25e-1 0 0\r\nv 0 1 0\r\nf 1 \\\r\n2\\ \r\n 3\r\n",
        "v 0 0 0\rv 2.5 0 0\rv 0 1 0\rf \\\r1 2 3\\",
        "  v\t0\t0\t0\n\n\nv 2.5 0 0 # here\nv 0 1 0\n# a comment goes on \\\nv 1\nf\t1\t2\t3\t\n",
        "v 0 0 0\nv 2.5" + std::string(300'000, ' ') + "0 0\nv 0 1 0\nf 1 2 3\n",
    };
    for (const std::string& layout : layouts) {
        ASSERT_TRUE(Read(layout));
        EXPECT_THAT(Items(Mesh().ControlPoints()),
                    ElementsAre(KFbxVector4(0, 0, 0), KFbxVector4(2.5, 0, 0), KFbxVector4(0, 1, 0)));
        EXPECT_EQ(ImportMessage(), "");
    }
}

TEST_F(ObjTest, StatementsSurviveTheEdgeOfTheReadWindow) {
    const std::string face = "f 1 \\\r\n2 3\r\n";
    for (std::size_t shift = 0; shift <= face.size(); ++shift) {
        const std::string padding(64 * 1024 - kSquare.size() - shift, '\n');
        ASSERT_TRUE(Read(kSquare + padding + face + face));
        EXPECT_EQ(Mesh().GetPolygonCount(), 2) << shift;
    }
}

// A file of zero bytes is one line. The window that holds it grows in place and no further than the file
// goes, so that the line is held about once, not in the old window and the new. The file is sparse where the
// system allows, and goes once it is read.
TEST_F(ObjTest, ALongLineIsHeldAboutOnce) {
    ASSERT_TRUE(platform::MapsBlocksApart());
    constexpr std::int64_t kSize = std::int64_t{256} << 20;
    const std::string path = folder.Path("zeros.obj");
    {
        const platform::File file = platform::OpenFile(path, "wb");
        ASSERT_TRUE(file && platform::Truncate(file.get(), kSize));
    }
    platform::TakeMappedPeakRise();
    ASSERT_TRUE(ImportFile(path));
    EXPECT_LT(static_cast<double>(platform::TakeMappedPeakRise()), 1.25 * kSize);
    // Its keyword is zero bytes, at which the message's text ends.
    EXPECT_EQ(ImportMessage(), "Object not supported : ");
    importer->Destroy();
    importer = nullptr;
    EXPECT_TRUE(platform::RemoveFile(path));
}

// Whatever follows a long line or a statement joined over long lines, the window grows by steps that keep it
// near what they need, and a joined statement is built in the window itself, so that each is held about once.
// A long line that begins far into the window fits once moved to its front, and needs no more room, however
// often such lines come. Their bytes are zero, sparse where the system allows; the short lines after them are
// comments.
TEST_F(ObjTest, ALongLineOrStatementIsHeldAboutOnceWhateverFollowsIt) {
    ASSERT_TRUE(platform::MapsBlocksApart());
    constexpr std::int64_t kMebibyte = std::int64_t{1} << 20;
    const struct {
        std::vector<std::int64_t> lines;  // joined, each but the last ending with a backslash
        std::int64_t text_after;
        int times = 1;  // that the lines and the text after them are written
    } cases[] = {
        {{48 * kMebibyte}, 24 * kMebibyte},
        {{32 * kMebibyte + 1}, 32 * kMebibyte},
        {{24 * kMebibyte, 24 * kMebibyte}, 0},
        {{16 * kMebibyte}, 9 * kMebibyte, 3},
    };
    const std::string comment = "# " + std::string(4093, '-') + "\n";
    for (const auto& [lines, text_after, times] : cases) {
        const std::string path = folder.Path("long.obj");
        const std::int64_t statement = std::accumulate(lines.begin(), lines.end(), std::int64_t{0});
        {
            const platform::File file = platform::OpenFile(path, "wb");
            ASSERT_TRUE(file);
            for (int time = 0; time < times; ++time) {
                for (std::size_t line = 0; line < lines.size(); ++line) {
                    const bool joined = line + 1 < lines.size();
                    ASSERT_TRUE(platform::Seek(file.get(), lines[line] - (joined ? 1 : 0), SEEK_CUR));
                    const std::string_view end = joined ? "\\\n" : "\n";
                    ASSERT_EQ(std::fwrite(end.data(), 1, end.size(), file.get()), end.size());
                }
                for (std::int64_t written = 0; written < text_after; written += comment.size())
                    ASSERT_EQ(std::fwrite(comment.data(), 1, comment.size(), file.get()), comment.size());
            }
        }
        platform::TakeMappedPeakRise();
        std::size_t longest = 0;
        {
            const platform::File file = platform::OpenFile(path, "rb");
            ASSERT_TRUE(file);
            obj::StatementReader statements(file.get(), obj::Continuation::kJoinLines);
            while (const std::optional<obj::Statement> next = statements.Next())
                longest = std::max(longest, next->keyword.size() + next->arguments.size());
            EXPECT_FALSE(statements.StoppedAtLongLine());
        }
        const double peak = static_cast<double>(platform::TakeMappedPeakRise());
        EXPECT_EQ(longest, static_cast<std::size_t>(statement));
        EXPECT_LT(peak, 1.25 * static_cast<double>(statement)) << peak / static_cast<double>(statement);
        EXPECT_TRUE(platform::RemoveFile(path));
    }
}

// A line or a statement joined over lines that is longer than the limit ends the read with the reason, and
// what came before stays; one just at the limit is read, wherever the window's growth leaves its end.
TEST_F(ObjTest, ALinePastTheLimitEndsTheReadWithTheReason) {
    constexpr std::size_t kLimit = 200'000;
    const auto comment = [](std::size_t length) { return '#' + std::string(length - 1, '-'); };
    // Joined, the keyword, its arguments and a blank for the backslash make six bytes before the next line.
    const auto joined = [](std::size_t length) {
        return "v 1 1 \\\n" + std::string(length - 7, ' ') + "1\n";
    };
    const std::string reason = "Line or statement longer than 200000 bytes\n";
    const struct {
        std::string content;
        bool parsed;
        std::size_t positions;
    } cases[] = {
        {kSquare + comment(kLimit) + "\nv 1 1 1\n", true, 5},
        {kSquare + comment(kLimit) + "\r\nv 1 1 1", true, 5},
        {kSquare + comment(kLimit), true, 4},
        {kSquare + joined(kLimit), true, 5},
        {kSquare + comment(kLimit + 1) + "\nv 1 1 1\n", false, 4},
        {kSquare + comment(kLimit + 1), false, 4},
        {kSquare + comment(3 * kLimit) + "\nv 1 1 1\n", false, 4},
        {kSquare + joined(kLimit + 1), false, 4},
    };
    for (const auto& [content, parsed, positions] : cases) {
        const std::string path = folder.Write("long.obj", content);
        const platform::File file = platform::OpenFile(path, "rb");
        ASSERT_TRUE(file);
        obj::MaterialLibrary materials(*manager, path);
        Arena arena;
        obj::Model model(&arena);
        EXPECT_EQ(obj::Parse(file.get(), materials, model, kLimit), parsed) << content.size();
        EXPECT_EQ(model.vertices.positions.size(), positions) << content.size();
        EXPECT_EQ(std::string_view{model.warnings}, parsed ? "" : reason) << content.size();
    }
}

// A file that goes on growing once its end was met is read as it was then: the stream keeps its end, so that
// reads sized to what the file has since can't come back short in the middle and cut a line in two.
TEST_F(ObjTest, AFileGrownAfterItsEndWasMetIsReadAsItWasThen) {
    const std::string path = folder.Write("growing.obj", "v 1 2 3\ng ");
    const platform::File file = platform::OpenFile(path, "rb");
    ASSERT_TRUE(file);
    obj::StatementReader statements(file.get(), obj::Continuation::kJoinLines);
    ASSERT_TRUE(statements.Next());
    {
        const platform::File appended = platform::OpenFile(path, "ab");
        const std::string tail(100'000, 'x');
        ASSERT_TRUE(appended && std::fwrite(tail.data(), 1, tail.size(), appended.get()) == tail.size());
    }
    std::vector<std::string> keywords;
    while (const std::optional<obj::Statement> statement = statements.Next())
        keywords.emplace_back(statement->keyword);
    EXPECT_THAT(keywords, ElementsAre("g"));
    EXPECT_FALSE(statements.StoppedAtLongLine());
}

TEST_F(ObjTest, MissingNumbersAndUntypedSurfacesFailTheRead) {
    for (const char* statement : {"v 1 2", "vn 1 2 x", "vt", "vp u", "cstype spiral\nsurf 0 1 0 1 1"}) {
        EXPECT_FALSE(Read(kSquare + "f 1 2 3\n" + statement)) << statement;
        EXPECT_EQ(ImportError(), KFbxIO::Error::kUnidentified);
        EXPECT_THAT(ChildNames(scene->GetRootNode()), IsEmpty());
    }
}

TEST_F(ObjTest, UnknownStatementsAreReportedAndSkipped) {
    ASSERT_TRUE(Read(
        "l 1 2\no x\nmg 1\nbmat u\nstep 1 1\nvp 1\nabcdefghijklmnopqrstuvwxy\ncurv2 1\nodd\nend\nV 1\n"));
    EXPECT_EQ(
        ImportMessage(),
        "Object not supported : l\nObject not supported : abcdefghijklmnopqrst\nObject not supported : V\n");
}

TEST_F(ObjTest, BadCornersAreSkippedAndBadFacesDropped) {
    ASSERT_TRUE(Read(kSquare +
                     "f 1 2\nf 1 2 3 0\nf 1 x 2 3\nf 1 2 5\nf 1 2 -5\nf /1 2 3\nf 1 2 -99999999999\n"
                     "f 1/9/9 2/-1/-1 5 99999999999 3//\nv 9 9 9\n"));
    EXPECT_THAT(Items(Mesh().GetPolygonVertices()), ElementsAre(0, 1, 2));
    EXPECT_EQ(Mesh().GetTextureUV(), nullptr);
}

TEST_F(ObjTest, DoubleSlashGivesANormalAndNoUV) {
    ASSERT_TRUE(Read(kSquare + "vt 0.5 0.5\nvn 0 1 0\nf 1/1//1 2/1//1 3/1//1\n"));
    EXPECT_EQ(Mesh().GetTextureUV(), nullptr);
    EXPECT_THAT(Items(Mesh().GetNormals()->GetItems()), Each(KFbxVector4(0, 1, 0, 0)));
}

// Plain digits take a quicker way than signs, zeros that pad beyond nine digits or counts from the end.
TEST_F(ObjTest, CornersReadTheSameWrittenPlainlyOrNot) {
    const auto read = [&](const std::string& face) {
        EXPECT_TRUE(Read(kSquare + "vt 0.5 0.5\nvt 1 1\nvn 0 0 1\nvn 0 1 0\n" + face));
        KFbxMesh& mesh = Mesh();
        std::vector<std::tuple<KFbxVector4, KFbxVector2, KFbxVector4>> corners;
        for (int corner = 0; corner < mesh.GetPolygonSize(0); ++corner) {
            const int point = mesh.GetPolygonVertex(0, corner);
            const KFbxVector2 uv = mesh.GetTextureUV()
                                       ? mesh.GetTextureUV()->GetAt(mesh.GetTextureUVIndex(0, corner))
                                       : KFbxVector2();
            corners.emplace_back(mesh.ControlPoints()[point], uv, mesh.GetNormals()->GetAt(point));
        }
        return corners;
    };
    EXPECT_EQ(read("f 1/2/1 2/1/2 3//2 4/\n"), read("f +1/-1/+1 0000000002/1/-1 -2//2 4/\n"));
    EXPECT_EQ(read("f 1 2 3//\n"), read("f 1 2 -2//\n"));
}

TEST_F(ObjTest, ReaderNamesWhatItWasNotGiven) {
    using Error = KFbxReader::Error;
    KFbxReaderObj reader(*manager);
    const auto error = [&] { return static_cast<Error>(reader.GetLastErrorID()); };
    EXPECT_FALSE(reader.FileOpen(folder.Path()));
    EXPECT_EQ(error(), Error::kFileNotOpened);

    ASSERT_TRUE(reader.FileOpen(folder.Write("m.obj", kSquare)));
    const Owned<KFbxStreamOptions> options = reader.GetReadOptions(true);
    EXPECT_FALSE(reader.Read(nullptr, options.get()));
    EXPECT_EQ(error(), Error::kInvalidDocumentHandle);
    EXPECT_FALSE(reader.Read(Make<KFbxDocument>(), options.get()));
    EXPECT_EQ(error(), Error::kDocumentNotSupported);
    EXPECT_FALSE(reader.Read(Make<KFbxScene>(), Make<KFbxStreamOptions3dsReader>()));
    EXPECT_EQ(error(), Error::kStreamOptionsNotSet);

    EXPECT_TRUE(reader.FileClose());
    EXPECT_FALSE(reader.Read(Make<KFbxScene>(), options.get()));
    EXPECT_EQ(error(), Error::kFileNotOpened);
}

// A read keeps its own records in memory that goes with it. Under the address sanitizer, a node, a mesh or a
// message that still pointed there faults once the read is over.
TEST_F(ObjTest, ManyGroupsKeepTheirNamesAndFacesOnceTheReadIsGone) {
    constexpr int kGroups = 2000;
    constexpr std::string_view kUnknown = "Object not supported : bevel\n";
    std::string content = kSquare;
    std::vector<std::string> names;
    for (int group = 0; group < kGroups; ++group) {
        // A third of the names are too long for a string to keep in place.
        names.push_back((group % 3 == 0 ? "group_with_a_name_of_some_length_" : "g") + std::to_string(group));
        content += "g " + names.back() + "\nf 1 2 " + std::to_string(3 + group % 2) + "\nbevel on\n";
    }
    ASSERT_TRUE(Read(content));
    const std::string message = ImportMessage();
    importer->Destroy();
    importer = nullptr;

    std::string expected_message;
    for (int group = 0; group < kGroups; ++group)
        expected_message += kUnknown;
    EXPECT_EQ(message, expected_message);
    std::sort(names.begin(), names.end());
    const KFbxNode& root = *FindNode("m_root");
    ASSERT_EQ(ChildNames(&root), names);
    for (int child = 0; child < kGroups; ++child) {
        const KFbxNode& node = *root.GetChild(child);
        const int group = std::stoi(names[child].substr(names[child].find_last_not_of("0123456789") + 1));
        const KFbxMesh& mesh = *node.GetSrc<KFbxMesh>();
        ASSERT_EQ(mesh.GetControlPointsCount(), 3) << names[child];
        EXPECT_EQ(mesh.ControlPoints()[2], group % 2 == 0 ? KFbxVector4(1, 1, 0) : KFbxVector4(0, 1, 0));
    }
}

TEST_F(ObjTest, ModelLoadsFromAStream) {
    std::string content = kSquare + "f 1 2 3 4";
    auto stream = std::make_unique<KMemoryFile>();
    stream->OpenMemory(content.data(), content.size());
    const Owned<KFbxImporter> streaming(Make<KFbxImporter>());
    streaming->SetFileFormat(manager->GetIOPluginRegistry()->FindReaderIDByExtension("obj"));
    ASSERT_TRUE(streaming->Initialize(std::move(stream)));
    scene = Make<KFbxScene>();
    ASSERT_TRUE(streaming->Import(scene));
    EXPECT_EQ(Mesh().GetPolygonSize(0), 4);
}

}  // namespace
}  // namespace zntkit
