/*
 * Runs the file layer against a temporary folder: listing, opening, copying, moving, removing and
 * describing. Paths pass through the fixture, which turns UTF-8 names into the wide strings the
 * layer takes, and At makes a new transport for each call, so state such as an open handle lives
 * in one object. Most tests compare error codes and then look at the disk, to see that a refused
 * operation changed nothing.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_folder.h"
#include "toolkit/pointcache/os/file_factory.h"

namespace zntkit::awOS {
namespace {

using awString::IString;
using enum ErrorCode;

struct OsFileTest : testing::Test {
    IString Path(const std::string& name) const { return awString::fromUtf8(folder.Path(name).c_str()); }
    std::unique_ptr<FileTransport> At(const std::string& name) const {
        return FileFactory::instance().transport(Path(name));
    }
    // Both ends are fresh transports, so neither has the file open.
    ErrorCode Copy(const std::string& from, const std::string& to) const {
        return CodeOf(At(from)->copyTo(*At(to)));
    }
    ErrorCode Move(const std::string& from, const std::string& to) const {
        return CodeOf(At(from)->moveTo(*At(to)));
    }

    test::TempFolder folder;
};

TEST_F(OsFileTest, ListsAFolder) {
    folder.Write("ü/é.mc", "");
    std::vector<IString> names;
    // The recursive listing gives full paths joined with backslashes, while the flat one below
    // gives bare names and includes the two dot entries.
    EXPECT_FALSE(File(Path("ü")).list(names, true).failed());
    EXPECT_THAT(names, testing::Contains(Path("ü\\é.mc")));
    EXPECT_FALSE(File(u"file:///" + Path("ü/")).list(names, false).failed());
    // A listing that fails leaves the names of the previous one in place, as the next line shows.
    EXPECT_EQ(*File(Path("missing")).list(names, false).message, u"Resource is not a directory");
    EXPECT_THAT(names, testing::UnorderedElementsAre(u".", u"..", u"é.mc"));
    EXPECT_EQ(CodeOf(At(std::string(260, 'x'))->list(names, false)), kPathTooLong);
}

TEST_F(OsFileTest, OpensWritesAndReads) {
    const auto file = At("a/b/c.txt");
    char text[8] = {};
    std::size_t count = 0;
    EXPECT_EQ(file->fileName(), u"c.txt");
    EXPECT_EQ(CodeOf(file->open(kOpenRead)), kDoesNotExist);
    // The open before it failed, so there is no handle to write to.
    EXPECT_EQ(CodeOf(file->write("ab", 2, count)), kIoProblem);
    EXPECT_EQ(CodeOf(FileFactory::instance().transport(file->folder())->createDirectories()), kNone);
    EXPECT_EQ(CodeOf(At("a")->createDirectory()), kFileExists);
    // The append opens the file again without a close in between and adds to the first two bytes,
    // which makes "abab".
    for (const unsigned flags : {kOpenWrite, kOpenAppend}) {
        EXPECT_FALSE(file->open(flags).failed() || file->write("ab", 2, count).failed());
    }
    // Reading and writing at once is not supported. The refusal does not stop the next open from
    // working.
    EXPECT_EQ(CodeOf(file->open(kOpenRead | kOpenWrite)), kIoProblem);
    EXPECT_EQ(CodeOf(file->open(kOpenRead)), kNone);
    // Eight bytes are wanted and four exist: the end is reported, yet count and text hold what was
    // read.
    EXPECT_EQ(CodeOf(file->read(text, sizeof text, count)), kEndOfFile);
    EXPECT_EQ(std::string(text, count), "abab");
    // The source is still open for reading, and an open file is not copied.
    EXPECT_EQ(CodeOf(file->copyTo(*At("d"))), kOpen);
}

TEST_F(OsFileTest, CopiesAndMergesTrees) {
    const std::string content(10'000, 'x');
    folder.Write("from/sub/big", content);
    folder.Write("merged/old", "old");
    EXPECT_EQ(Copy("from", "copy"), kNone);
    EXPECT_EQ(Move("copy", "renamed"), kNone);
    // The target exists, so the trees are merged: old stays, sub/big arrives and the source
    // disappears, which the last line confirms.
    EXPECT_EQ(Move("renamed", "merged"), kNone);
    EXPECT_EQ(folder.Read("merged/sub/big"), content);
    EXPECT_TRUE(folder.Has("merged/old") && folder.Has("from/sub/big"));
    EXPECT_EQ(Move("renamed", "gone"), kDoesNotExist);
}

TEST_F(OsFileTest, ACopyThatCannotWorkDestroysNothing) {
    folder.Write("tree/sub/file", "kept");
    EXPECT_EQ(Copy("missing", "tree/sub/file"), kDoesNotExist);
    // The same file under another spelling. Opening the target for writing would empty the source,
    // so the two paths must be compared after they are resolved.
    EXPECT_EQ(Copy("tree/sub/file", "tree/./sub/file"), kNoOverwritePermission);
    // Copying a tree into itself would keep finding its own new files.
    EXPECT_EQ(Copy("tree", "tree/sub/inner"), kNoOverwritePermission);
    EXPECT_EQ(Move("tree", "tree/sub"), kNoOverwritePermission);
    EXPECT_EQ(Copy("tree/sub", "tree/sub/file"), kNoOverwritePermission);
    // The first copy had no source, so it must not have touched its existing target either.
    EXPECT_EQ(folder.Read("tree/sub/file"), "kept");
    EXPECT_FALSE(folder.Has("tree/sub/inner"));
}

TEST_F(OsFileTest, RemovingAFolderSparesSiblingsAndWhatLinksPointTo) {
    folder.Write("tree/sub/file", "");
    // This is what tree/sub becomes if the separator is lost when paths are joined.
    folder.Write("treesub", "sibling");
    folder.Write("outside/file", "kept");
    // Windows grants links to privileged users only; the rest holds without one.
    std::error_code ignored;
    // Removal has to delete the link itself and not walk through it into outside.
    std::filesystem::create_directory_symlink(folder.Path("outside"), folder.Path("tree/link"), ignored);

    EXPECT_EQ(CodeOf(File(Path("tree")).remove(kRemoveOnlyIfEmpty)), kDirectoryNotEmpty);
    EXPECT_EQ(CodeOf(File(Path("tree")).remove()), kNone);
    EXPECT_FALSE(folder.Has("tree"));
    EXPECT_TRUE(folder.Has("treesub") && folder.Has("outside/file"));
    // An entry name that climbs out of its folder yields no transport.
    EXPECT_FALSE(At("tree")->entry(u"..\\outside"));
}

TEST_F(OsFileTest, DescribesAFile) {
    platform::SetModifiedTime(folder.Write("file", "12345"), 1'000'000);
    FileInfo info;
    EXPECT_FALSE(At("file")->info(info).failed());
    EXPECT_TRUE(info.exists && info.readable && info.writable && info.is_file && !info.is_directory);
    EXPECT_EQ(info.size, 5U);
    EXPECT_EQ(info.last_write_time, 1'000'000U);
    EXPECT_FALSE(At("file")->ownerAndGroup(info).failed());

    // The name looks like a format directive and must come through messages unchanged. A missing
    // file is not an error for info, but it is one for the owner query.
    EXPECT_FALSE(At("%s")->info(info).failed() || info.exists);
    EXPECT_EQ(*At("%s")->ownerAndGroup(info).message, u"Failed to query Owner/Group of " + Path("%s"));
    EXPECT_STREQ(info.owner.text(), "Unknown");
    EXPECT_STREQ(GetWin32ErrorText(-77).utf8Text(), "An unknown WIN32 error occured: -77");
}

TEST(FileFactoryTest, AsksAddedFactoriesBeforeTheLocalOne) {
    struct Redirect : FileTransportFactory {
        std::unique_ptr<FileTransport> create(const IString& path) override {
            // Returning null means the path is not this factory's, and the next one is asked.
            return path == u"alias" ? LocalFileTransportFactory().create(u"real") : nullptr;
        }
    };
    FileFactoryImpl factory;
    factory.addTransportFactory(std::make_unique<Redirect>());
    EXPECT_EQ(factory.transport("alias")->path(), u"real");
    EXPECT_EQ(factory.transport("file:///D:/data")->path(), u"D:/data");
}

}  // namespace
}  // namespace zntkit::awOS
