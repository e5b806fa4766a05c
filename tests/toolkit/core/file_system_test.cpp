/*
 * Runs the file functions, the directory iterator, the line reader and the settings file against
 * real files in a temporary folder. A test writes its files through the folder helper, calls the
 * function by full path, and then reads the files or a listing back to see what was left on disk.
 * Many cases are about what must stay untouched when a call fails. Where symbolic links cannot be
 * made, the link cases have nothing to check and pass.
 */
#include "toolkit/core/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/path.h"
#include "toolkit/core/settings_file.h"

namespace zntkit {
namespace {

// Googletest builds a new fixture for each test, so each one has its own folder_ object and starts
// from what it writes itself.
class FileSystem : public testing::Test {
protected:
    // Joins the pieces KFbxReadLine returns, with a bar after each, so a test sees where every
    // read stopped. The buffer holds 16 characters, so size must not exceed 16.
    std::string Lines(std::string_view content, int size) {
        // Binary mode keeps the carriage returns, which text mode would translate on Windows.
        const platform::File file = platform::OpenFile(folder_.Write("lines", content), "rb");
        std::string lines;
        for (char line[16]; KFbxReadLine(line, size, file.get());) {
            lines.append(line).append("|");
        }
        return lines;
    }

    // Open already stands on the first entry, so the loop uses an entry before it calls Next.
    // Folders are marked with a slash, and the expected strings fix the order of the entries too.
    // If Open fails the result is empty.
    std::string Listing(std::string_view name) {
        std::string names;
        KFbxDirectoryIterator entries;
        for (bool more = entries.Open(folder_.Path(name)); more; more = entries.Next()) {
            names.append(entries.GetFileName()).append(entries.IsDirectory() ? "/ " : " ");
        }
        return names;
    }

    test::TempFolder folder_;
};

TEST_F(FileSystem, CleanedPathWithNonAsciiNameOpens) {
    folder_.Write("a/\xC3\xA9\xE6\x97\xA5.txt", "abc");
    // The folder a/b does not exist, so the ".." has to be resolved in the text of the path and
    // not by the system.
    const KString path = KFbxCleanPath(folder_.Path("a/b/../\xC3\xA9\xE6\x97\xA5.txt"));
    EXPECT_TRUE(KFbxFileExists(path));
    EXPECT_EQ(KFbxGetFileSize(path), 3);
    EXPECT_TRUE(KFbxSetFileTime(path, 1'000'000'000));
    EXPECT_EQ(KFbxGetFileTime(path), 1'000'000'000);
    EXPECT_FALSE(KFbxFileExists(folder_.Path("a")));
}

TEST_F(FileSystem, CopyFailsForAnEmptySourceAndOntoItself) {
    const std::string source = folder_.Write("source", "data");
    EXPECT_TRUE(KFbxCopyFile(folder_.Path("copy"), source));
    EXPECT_EQ(folder_.Read("copy"), "data");
    // The destination comes first in the call. This is the same file under another spelling;
    // opening it for writing would empty the source before it was read.
    EXPECT_FALSE(KFbxCopyFile(folder_.Path("./source"), source));
    EXPECT_EQ(folder_.Read("source"), "data");
    // The call reports failure for a source without bytes, but the empty destination is still
    // created.
    EXPECT_FALSE(KFbxCopyFile(folder_.Path("empty copy"), folder_.Write("empty", "")));
    EXPECT_TRUE(folder_.Has("empty copy"));
}

// Whatever lies at the name, a file, a link to one or a link to nothing, stays as it is.
TEST_F(FileSystem, CopyToANewFileWritesNothingThatLayThere) {
    const std::string source = folder_.Write("source", "data");
    EXPECT_EQ(KFbxCopyToNewFile(folder_.Path("copy"), source), NewFileCopy::kCopied);
    EXPECT_EQ(folder_.Read("copy"), "data");
    EXPECT_EQ(KFbxCopyToNewFile(folder_.Path("timed"), source, 1'000'000), NewFileCopy::kCopied);
    EXPECT_EQ(KFbxGetFileTime(folder_.Path("timed")), 1'000'000);
    const std::string kept = folder_.Write("kept", "kept");
    EXPECT_EQ(KFbxCopyToNewFile(kept, source), NewFileCopy::kNotCreated);
    for (const auto& [link, target] : {std::pair{"link", kept}, {"dangling", folder_.Path("nowhere")}}) {
        // Making a link may be refused by the system; the error code keeps that from throwing, and
        // the case is then skipped.
        std::error_code unsupported;
        std::filesystem::create_symlink(target, folder_.Path(link), unsupported);
        if (!unsupported) {
            EXPECT_EQ(KFbxCopyToNewFile(folder_.Path(link), source), NewFileCopy::kNotCreated);
        }
    }
    EXPECT_EQ(folder_.Read("kept"), "kept");
    EXPECT_FALSE(folder_.Has("nowhere"));
    // A missing source is noticed before the destination is made, so no empty file is left behind.
    EXPECT_EQ(KFbxCopyToNewFile(folder_.Path("none"), folder_.Path("missing")), NewFileCopy::kNotCreated);
    EXPECT_FALSE(folder_.Has("none"));
    const std::string empty = folder_.Write("empty", "");
    // The file is created but counts as incomplete, and the requested time is not set on it.
    EXPECT_EQ(KFbxCopyToNewFile(folder_.Path("empty copy"), empty, 1'000'000), NewFileCopy::kIncomplete);
    EXPECT_TRUE(folder_.Has("empty copy"));
    EXPECT_NE(KFbxGetFileTime(folder_.Path("empty copy")), 1'000'000);
}

TEST_F(FileSystem, CreatesTheFoldersThatLeadToAPath) {
    // Only what stands before the last separator becomes a folder, so "file" is not created. A
    // backslash separates as well as a slash.
    EXPECT_TRUE(KFbxCreateFolderRecursive(folder_.Path("a/b\\c/file")));
    EXPECT_EQ(Listing("a/b/c"), "./ ../ ");
    EXPECT_FALSE(KFbxCreateFolderRecursive(folder_.Write("file", "") + "/below/"));
}

TEST_F(FileSystem, DeleteDescendsOnlyWhenAskedAndRefusesAnEmptyPath) {
    // '!' sorts before '.', so this file comes ahead of the "." and ".." entries, and a deletion
    // that skipped the first two entries would miss it.
    folder_.Write("a/!first", "x");
    folder_.Write("a/b/inner", "x");
    EXPECT_FALSE(KFbxDeleteFolder("", false));
    EXPECT_FALSE(KFbxDeleteFolder(folder_.Path("a"), false));
    // The refused call has still deleted the file directly in the folder; only the subfolder and
    // what it holds remain.
    EXPECT_EQ(Listing("a"), "./ ../ b/ ");
    EXPECT_TRUE(KFbxDeleteFolder(folder_.Path("a"), true));
    folder_.Write("c/!first", "x");
    // The folder goes along with its files, as the listing of the root shows.
    KFbxDeleteFolderFiles(folder_.Path("c/"));
    EXPECT_EQ(Listing(""), "./ ../ ");
}

TEST_F(FileSystem, DeleteFollowsNoLink) {
    folder_.Write("kept/file", "x");
    folder_.Write("doomed/file", "x");
    std::error_code unsupported;
    std::filesystem::create_directory_symlink(folder_.Path("kept"), folder_.Path("doomed/link"), unsupported);
    // A trailing slash makes a system follow the link, so this path would lead into the kept
    // folder if it were used as it stands.
    KFbxDeleteFolderFiles(folder_.Path("doomed/link/"));
    EXPECT_TRUE(KFbxDeleteFolder(folder_.Path("doomed"), true));
    EXPECT_TRUE(folder_.Has("kept/file"));
}

TEST_F(FileSystem, IteratorFiltersByPattern) {
    for (const char* name : {"a.xlf", "b.XLF", "b.xlf.txt", "plain"}) {
        folder_.Write(name, "");
    }
    EXPECT_EQ(Listing("*.xlf"), "a.xlf b.XLF ");
    // "*.*" also matches names without a dot, while "*.xlf" ignores case and must match to the end
    // of the name.
    EXPECT_EQ(Listing("*.*"), "./ ../ a.xlf b.XLF b.xlf.txt plain ");
    EXPECT_EQ(Listing("missing"), "");
    EXPECT_TRUE(KFbxDirectoryIterator().OpenPath(folder_.Path("missing")));
}

TEST_F(FileSystem, TemporaryNamesDiffer) {
    const KString name = KFbxTempFileName(folder_.Path(), "pre");
    EXPECT_TRUE(KFbxExtractFileName(name).View().starts_with("pre"));
    EXPECT_NE(name, KFbxTempFileName(folder_.Path(), "pre"));
}

TEST_F(FileSystem, LinesEndWithAnyConvention) {
    EXPECT_EQ(Lines("ab\r\ncd\rxy", 16), "ab\r\n|cd\r|xy|");
    // A size of 3 leaves two characters beside the closing zero, so the pair \r\n is split over
    // two reads.
    EXPECT_EQ(Lines("a\r\nb", 3), "a\r|\n|b|");
    EXPECT_EQ(Lines("\r\r", 16), "\r|\r|");
}

TEST_F(FileSystem, SettingsMatchWholeNames) {
    // The "@" in the name asked for below stands for the computer's name and a dot. FieldX and
    // DecimalSeparator are there to catch a match on the beginning of a name, and Early stands
    // before any section. The value is cut down to "4": the second equals sign, the blanks, the
    // non-ASCII byte and the comment all go.
    folder_.Write(
        KGetComputerName() + ".App.txt",
        "Early = 1\n[FieldX]\nDecimal = 5\n[field]\r\nDecimalSeparator = ,\n  decimal==  4\xE9 ; four\n");
    for (const bool load : {false, true}) {
        KSettingsFile settings("@App.txt", load, folder_.Path());
        EXPECT_STREQ(settings.GetValue("Field", "Decimal", "2"), "4");
        EXPECT_STREQ(settings.GetValue("Field", "Early", "2"), "2");
        EXPECT_EQ(settings.GetValue("Other", "Decimal", nullptr), nullptr);
    }
    EXPECT_STREQ(KSettingsFile("missing", false, folder_.Path()).GetValue("Field", "Decimal", "2"), "2");
}

TEST_F(FileSystem, SettingsSaveInOrderAndLeaveNoOtherFile) {
    folder_.Write("s.txt", "[b]\ny=2\nx=1\n[a]\nignored\n");
    EXPECT_TRUE(KSettingsFile("s.txt", true, folder_.Path()).Save());
    std::string text = folder_.Read("s.txt");
    // Line ends may differ by platform, so carriage returns are dropped before comparing.
    std::erase(text, '\r');
    // Sections and keys come out sorted, and the line without an equals sign is lost.
    EXPECT_EQ(text, "[a]\n\n[b]\nx = 1\ny = 2\n");
    EXPECT_EQ(Listing(""), "./ ../ s.txt ");
}

}  // namespace
}  // namespace zntkit
