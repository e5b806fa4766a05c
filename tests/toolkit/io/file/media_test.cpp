/*
 * Opens a small scene from a temporary folder and extracts its embedded media through KFbx,
 * checking where each file lands and what stays untouched. SetUp supplies four fields, and Extract
 * positions on one of them and condenses the outcome into a string. The full path comes back in
 * path_, which later checks read, so they must follow the Extract call they refer to.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/fbx_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"
#include "toolkit/io/file/xref_paths.h"

namespace zntkit::test {
namespace {

class Media : public testing::Test {
protected:
    void SetUp() override {
        const Block fields{{"One", Raw("one")}, {"Two", Raw("two")}, {"Empty", Raw("")}, {"Number", 100'000}};
        ASSERT_TRUE(file_.ProjectOpenProject(folder_.Write("scene.fbx", BuildFbx(fields))));
    }

    // The relative name, after "+" when the file was written; "" for a failure.
    std::string Extract(const char* field, const KString& name) {
        // Goes in as the name stored with the medium and comes back as the full path of the
        // extracted file.
        path_ = name;
        KString relative;
        bool written = false;
        file_.FieldBeginAt(field, 0);
        if (!file_.ExtractEmbeddedFile(path_, relative, "", &written)) return "";
        return std::string(written ? "+" : "").append(relative);
    }

    void ExpectExtractionIntoAPrivateFolder() {
        EXPECT_TRUE(Extract("One", "t.png").starts_with('+'));
        EXPECT_EQ(platform::ReadWholeFile(path_), "one");
        const KString parent = KFbxExtractFolder(KFbxCleanPath(path_));
        // ASSERT leaves the function on a mismatch, so a folder without this prefix never reaches
        // the deletion below.
        ASSERT_TRUE(KFbxExtractFileName(parent).View().starts_with("znt-media-"));
        KFbxDeleteFolder(parent, false);
    }

    TempFolder folder_;
    KFbx file_;
    KString path_;
};

TEST_F(Media, NamesThatCollideGoIntoNumberedFolders) {
    EXPECT_EQ(file_.GetMediaFolder(false), "");
    EXPECT_EQ(Extract("One", "a/t.png"), "+scene.fbm/t.png");
    EXPECT_EQ(Extract("Two", "b/t.png"), "+scene.fbm/1/t.png");
    // An empty field writes nothing but finds the copy already extracted under the same stored
    // name, so the result has no "+".
    EXPECT_EQ(Extract("Empty", "b/t.png"), "scene.fbm/1/t.png");
    // Backslashes separate folders too, and the leading ".." parts are dropped. T.PNG differs from
    // t.png only in case, which still counts as a collision, so it gets folder 2.
    EXPECT_EQ(Extract("One", "..\\..\\T.PNG"), "+scene.fbm/2/T.PNG");
    EXPECT_EQ(folder_.Read("scene.fbm/t.png") + folder_.Read("scene.fbm/1/t.png"), "onetwo");
    EXPECT_EQ(file_.GetFullFilePath("scene.fbm/2/T.PNG"), KFbxCleanPath(path_));
}

TEST_F(Media, EmptyValueCreatesAndDeletesNothing) {
    EXPECT_EQ(Extract("Empty", "t.png"), "");
    EXPECT_EQ(Extract("Number", "t.png"), "");
    EXPECT_FALSE(folder_.Has("scene.fbm"));
    folder_.Write("scene.fbm/t.png", "old");
    // A file that was on disk beforehand does not stand in for the empty field, and it does not
    // push the next extraction into a numbered folder either.
    EXPECT_EQ(Extract("Empty", "t.png"), "");
    EXPECT_EQ(folder_.Read("scene.fbm/t.png"), "old");
    EXPECT_EQ(Extract("One", "t.png"), "+scene.fbm/t.png");
}

// Another loader of the same file may be reading the medium there, or writing it too.
TEST_F(Media, ReplacesAMediumInOneStepAfterItIsWrittenWhole) {
    folder_.Write("scene.fbm/t.png", "old");
    std::string seen;
    KString relative;
    path_ = "t.png";
    file_.FieldBeginAt("Two", 0);
    // The callback runs when the new bytes are complete under another path and the old medium is
    // still in place, hence "two old".
    ASSERT_TRUE(file_.ExtractEmbeddedFile(path_, relative, "", nullptr, [&](const std::string& path) {
        seen = platform::ReadWholeFile(path).value_or("") + ' ' + folder_.Read("scene.fbm/t.png");
    }));
    EXPECT_EQ(seen, "two old");
    EXPECT_EQ(folder_.Read("scene.fbm/t.png"), "two");
    // A single entry means that the intermediate file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path("scene.fbm")), {}), 1);
}

TEST_F(Media, DangerousNamesAreRefused) {
    for (const char* name :
         {"", "a/", ".", "a/..", ".. ", "C:t.png", "t.png:stream", "nul", "a/COM1.png", "con .txt"}) {
        EXPECT_EQ(Extract("One", name), "") << name;
    }
    EXPECT_FALSE(folder_.Has("scene.fbm"));
    // Only whole device names are refused: this one merely begins with "con".
    EXPECT_EQ(Extract("One", "console.png"), "+scene.fbm/console.png");
}

TEST_F(Media, BlockedMediaFolderFallsBackToAPrivateOne) {
    folder_.Write("scene.fbm", "a file in the way");
    ExpectExtractionIntoAPrivateFolder();
    // The extraction succeeded, yet the reason for the detour stays readable as the last error.
    EXPECT_EQ(file_.GetLastErrorID(), KFbx::kDirectoryNotCreated);
}

TEST_F(Media, NothingIsWrittenThroughALink) {
    const std::string victim = folder_.Write("victim/t.png", "kept");
    // Where links cannot be created the block below is skipped, and the final check still holds.
    std::error_code unsupported;
    std::filesystem::create_directory_symlink(folder_.Path("victim"), folder_.Path("scene.fbm"), unsupported);
    if (!unsupported && std::filesystem::is_symlink(folder_.Path("scene.fbm"))) {
        ExpectExtractionIntoAPrivateFolder();
        // Removes the link itself, not the folder it points to. Next the folder is real and the
        // file in it is the link.
        std::filesystem::remove(folder_.Path("scene.fbm"));
        std::filesystem::create_directory(folder_.Path("scene.fbm"));
        std::filesystem::create_symlink(victim, folder_.Path("scene.fbm/t.png"));
        SetUp();
        ExpectExtractionIntoAPrivateFolder();
    }
    EXPECT_EQ(folder_.Read("victim/t.png"), "kept");
}

TEST_F(Media, ReferenceManagerChoosesTheFolder) {
    struct Paths : KFbxXRefPaths {
        const char* GetXRefProjectPath(TextView project) const override {
            return project == kEmbeddedFileProject ? path.c_str() : nullptr;
        }
        std::string path;
    } paths;
    paths.path = folder_.Path("embedded");
    file_.SetXRefManager(&paths);
    const std::string name = folder_.Path("scene.fbx");
    char checksum[20];
    // The folder's name is the Adler-32 checksum of the scene's full path, in upper-case
    // hexadecimal without padding. Twenty characters hold the 16 digits of a 64-bit long and the
    // terminator.
    std::snprintf(checksum, sizeof checksum, "%lX",
                  adler32(1, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
    EXPECT_EQ(Extract("One", "t.png"), "+embedded/" + std::string(checksum) + "/scene.fbm/t.png");
}

}  // namespace
}  // namespace zntkit::test
