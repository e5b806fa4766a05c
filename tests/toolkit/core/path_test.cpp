/*
 * Covers cleaning, joining, splitting and relating paths given as text. The inputs mix slashes and
 * backslashes, drive letters and server shares, and the functions differ in which separator they
 * write: cleaning gives backslashes, joining adds a slash, and the two relative-path functions use
 * one each. A few expectations depend on whether the platform treats a leading separator as the
 * root.
 */
#include "toolkit/core/path.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace zntkit {
namespace {

TEST(Path, CleansToBackslashes) {
    const bool posix = platform::LeadingSeparatorIsRoot();
    // Leading ".." components survive in a relative path, but climbing above a drive's root gives
    // an empty result. For a server path only the server name is fixed, so ".." may remove the
    // share.
    const std::pair<const char*, const char*> cases[] = {
        {"E:/a/./b/../c", R"(E:\a\c)"},
        {"../x//./y/", R"(..\x\y)"},
        {"a/../../../b", R"(..\..\b)"},
        {R"(E:\..\a)", ""},
        {R"(\\server/share/../d)", R"(\\server\d)"},
        {R"(E:\)", R"(E:\)"},
        {".", ""},
        {"/a/b/../c", posix ? R"(\a\c)" : R"(a\c)"},
    };
    for (const auto& [path, clean] : cases) {
        EXPECT_STREQ(KFbxCleanPath(path).CStr(), clean);
    }
    EXPECT_EQ(KFbxCleanPathWide(u"E:/\u00e9/./b/.."), u"E:\\\u00e9");
}

TEST(Path, JoinLeavesAnAbsoluteNameAlone) {
    EXPECT_STREQ(KFbxPathJoin(R"(E:\m)", "t.png").CStr(), R"(E:\m/t.png)");
    EXPECT_STREQ(KFbxPathJoin(R"(E:\m\)", "t.png").CStr(), R"(E:\m\t.png)");
    EXPECT_STREQ(KFbxPathJoin(R"(E:\m)", R"(D:\t.png)").CStr(), R"(D:\t.png)");
    EXPECT_STREQ(KFbxPathJoin(R"(E:\m)", R"(\\s\t.png)").CStr(), R"(\\s\t.png)");
    EXPECT_STREQ(KFbxPathJoin("", "t.png").CStr(), "t.png");
    EXPECT_FALSE(KFbxIsRelativePath(static_cast<const char*>(nullptr)));
}

TEST(Path, ExtensionBelongsToTheLastComponent) {
    // The dot in a.b belongs to a folder, so the extension is appended, not exchanged.
    EXPECT_STREQ(KFbxChangeFileExtension(R"(E:\a.b\model)", ".fbm").CStr(), R"(E:\a.b\model.fbm)");
    EXPECT_STREQ(KFbxChangeFileExtension("model.fbx", ".fbm").CStr(), "model.fbm");
    EXPECT_STREQ(KFbxExtractFileExtension(R"(E:\dir.x\file)").CStr(), "");
    EXPECT_STREQ(KFbxExtractFileName("E:/x/file.tar.gz", false).CStr(), "file.tar");
    EXPECT_TRUE(KFbxHasFbxExtension("SCENE.FBX"));
}

TEST(Path, FolderEndsAtTheLastSlashBeforeAnyBackslash) {
    // A slash wins even when a backslash follows it, so b\c counts as the file name.
    EXPECT_STREQ(KFbxExtractDirectory(R"(a/b\c)").CStr(), "a");
    // Without a separator this returns the whole name, while KFbxExtractFolder returns an empty
    // string.
    EXPECT_STREQ(KFbxExtractDirectory("model.fbx").CStr(), "model.fbx");
    EXPECT_STREQ(KFbxExtractFolder("model.fbx").CStr(), "");
    EXPECT_STREQ(KFbxExtractFolder("/model.fbx").CStr(), platform::LeadingSeparatorIsRoot() ? "/" : "");
}

TEST(Path, RelativePathStartsAtTheFolderOfFrom) {
    // The last component of from is a file unless a separator ends it. From E:\a\b, one step up
    // reaches a, which matches A without regard to case, giving "../c/tex.png". Across drives or
    // shares no relative path exists, and the target comes back with its root.
    const char* const cases[][3] = {
        {R"(E:\a\b\model.fbx)", R"(e:\A\c\tex.png)", "../c/tex.png"},
        {R"(E:\a\b\)", "E:/a/b/c/", "c/"},
        {R"(E:\model.fbx)", R"(E:\tex.png)", "tex.png"},
        {R"(E:\a\model.fbx)", "D:/tex.png", R"(D:\tex.png)"},
        {R"(\\srv\share\a\m.fbx)", R"(\\srv\share\t.png)", "../t.png"},
        {R"(\\srv\share\m.fbx)", R"(\\srv\other\t.png)", R"(\\srv\other\t.png)"},
        {"/m.fbx", "/a/t.png", "a/t.png"},
        {"a/m.fbx", "t.png", "../t.png"},
    };
    for (const auto& [from, to, relative] : cases) {
        EXPECT_STREQ(KFbxGetRelativePath(from, to).CStr(), relative);
    }
    EXPECT_STREQ(KFbxGetRelativeFilePath("E:/a/b/", "E:/a/c/t.png").CStr(), R"(..\c\t.png)");
}

}  // namespace
}  // namespace zntkit
