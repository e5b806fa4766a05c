/*
 * Table tests for cleaning a path and for splitting one into its parts; each row is independent of
 * the others.
 */
#include "toolkit/pointcache/os/filename.h"

#include <gtest/gtest.h>

#include <string>

namespace zntkit::awOS {
namespace {

TEST(FilenameTest, CleansPaths) {
    // A parent step removes the folder before it and stays when none is left: in x/../../y the
    // first one cancels x and the second remains, giving ../y. Two leading slashes mark a network
    // share and survive.
    const std::pair<const char16_t*, const char*> rows[] = {
        {u"D:\\caches//cloth\\", "D:/caches/cloth"},
        {u"D:/a/b/../c", "D:/a/c"},
        {u"x/../../y", "../y"},
        {u"../../y", "../../y"},
        {u"./../y", "../y"},
        {u"a/./b/..", "a/./b/.."},
        {u"///srv/share/", "//srv/share"},
        {u"//srv/", "//srv/"},
        {u"D:/", "D:/"},
        {u"/", "/"},
    };
    for (const auto& [path, cleaned] : rows) {
        EXPECT_STREQ(NormalizePath(path, u'/').utf8Text(), cleaned);
    }
}

TEST(FilenameTest, SplitsIntoDriveFolderBaseNameAndExtension) {
    // The parts are joined as drive|folder|base name|extension, and slashes come out as
    // backslashes. The extension starts after the last dot, so .mc has an empty base name.
    const std::pair<const char16_t*, const char*> rows[] = {
        {u"D:/caches/cloth.v2.mc", R"(D:|D:\caches|cloth.v2|mc)"},
        {u"D:/x", R"(D:|D:\|x|)"},
        {u"//srv/share/a/b.mc", R"(\\srv\share|\\srv\share\a|b|mc)"},
        {u"//srv/share", R"(\\srv\share|\\srv\share||)"},
        {u".mc", "|||mc"},
    };
    for (const auto& [path, parts] : rows) {
        const Filename name(path);
        EXPECT_STREQ((name.GetDrive() + u'|' + name.GetFolder() + u'|' + name.GetBaseName() + u'|' +
                      name.GetExtension())
                         .utf8Text(),
                     parts);
    }
    EXPECT_TRUE(Filename(u"D:/x").IsAbsolutePath());
    // A drive without a slash is relative to the current folder of that drive.
    EXPECT_FALSE(Filename(u"D:x").IsAbsolutePath());
}

}  // namespace
}  // namespace zntkit::awOS
