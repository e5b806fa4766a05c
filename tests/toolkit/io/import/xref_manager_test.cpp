/*
 * Checks how a referenced file is found from a URL or the beginning of a name, using the folders
 * of a scene's document and the named projects of the manager. The fixture gives the scene three
 * document URLs and registers one project, all inside a temporary folder, and tests then write
 * files to the places where a search should succeed. Results arrive in the shared path member, so
 * a test must make the call first and compare afterwards; the && in the expectations keeps that
 * order.
 */
#include "toolkit/io/import/xref_manager.h"

#include "platform/file_system.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/path.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

class XRefTest : public SceneLayerTest {
protected:
    XRefTest() {
        const KFbxDocumentInfo& info = *scene->GetDocumentInfo();
        info.DocumentEmbeddedUrl.Set(folder.Path("embedded"));
        info.DocumentUrl.Set(folder.Path("own/m.fbx"));
        info.SrcDocumentUrl.Set(folder.Path("source/s.fbx"));
        references.AddXRefProject("first", folder.Path("project"));
    }

    // Asks whether both names lead to the same file, so the separators used in the result don't
    // matter.
    bool Found(std::string_view name) const { return platform::IsSameFile(path, folder.Path(name)); }

    test::TempFolder folder;
    KFbxScene* scene = Make<KFbxScene>();
    KFbxXRefManager references;
    KString path;
};

TEST_F(XRefTest, ProjectKeepsItsPlaceWhenReplaced) {
    references.AddXRefProject("second", "b");
    references.AddXRefProject("first", "url", "x/../a/c");
    EXPECT_EQ(references.GetXRefProjectCount(), 2);
    // Adding "first" again replaces its path at index 0 rather than moving it behind "second". The
    // path is cleaned on the way in: "x/.." cancels out and the slash becomes a backslash.
    EXPECT_STREQ(references.GetXRefProjectPath(0), "a\\c");
    EXPECT_EQ(references.GetXRefProjectPath(2), nullptr);
    EXPECT_EQ(references.GetXRefProjectPath("First"), nullptr);
    EXPECT_TRUE(references.RemoveXRefProject("first"));
    EXPECT_FALSE(references.RemoveXRefProject("first"));
    EXPECT_STREQ(references.GetXRefProjectPath("second"), "b");
}

TEST_F(XRefTest, FoldersAreSearchedInOrder) {
    // From the last folder to the first, so that each new file hides those before it.
    for (const std::string place : {"project", "source/s.fbm", "source", "own/m.fbm", "own", "embedded"}) {
        folder.Write(place + "/Wood.png", "x");
        EXPECT_TRUE(references.GetResolvedUrl("Wood.png", scene, path) && Found(place + "/Wood.png"))
            << place;
        EXPECT_TRUE(references.GetFirstMatchingUrl("wo", ".PNG", scene, path) && Found(place + "/Wood.png"))
            << place;
    }
}

TEST_F(XRefTest, MovedFileIsFoundInAProjectByItsBareName) {
    folder.Write("project/wood.png", "x");
    // The project has no maps folder, so the match must come from the file name alone.
    EXPECT_TRUE(references.GetResolvedUrl("maps/wood.png", nullptr, path) && Found("project/wood.png"));
    const std::string absolute = folder.Path("old/wood.png");
    EXPECT_TRUE(references.GetResolvedUrl(absolute, scene, path) && Found("project/wood.png"));
    // The same absolute path fails without a scene, although project/wood.png exists, and path
    // then holds the URL that was asked for.
    EXPECT_FALSE(references.GetResolvedUrl(absolute, nullptr, path));
    EXPECT_EQ(path, absolute);
}

TEST_F(XRefTest, PathThatCleansToNothingIsNotFound) {
    EXPECT_FALSE(references.GetResolvedUrl("", scene, path));
    // The path climbs above the root of its drive, so no usable name is left to search for.
    EXPECT_FALSE(references.FindFileInProjects("C:\\..\\..\\wood.png", path));
    EXPECT_FALSE(references.GetResolvedUrl("C:\\..\\..\\wood.png", scene, path));
}

TEST_F(XRefTest, PropertyListsUrlsThatResolveInItsOwnersDocument) {
    const auto urls =
        KFbxPropertyHandle::CreateOnObject(KFbxObject::CreateInScene(scene, ""), "Urls", DataType::kXRefUrl);
    // A bar separates the URLs in one string. The second comes back as "maps\b.png", with the "."
    // step removed.
    urls.Set("C:/a.png|maps/./b.png");
    EXPECT_EQ(KFbxXRefManager::GetUrlCount(urls), 2);
    EXPECT_EQ(KFbxXRefManager::GetUrl(urls, 1), "maps\\b.png");
    EXPECT_FALSE(KFbxXRefManager::IsRelativeUrl(urls, 0));
    EXPECT_EQ(KFbxXRefManager::MakeRelativeUrl("C:/x/y", "C:/x/z/a.png"), "../z/a.png");

    folder.Write("own/maps/b.png", "x");
    // No scene is passed: the document comes from the object that owns the property, and its "own"
    // folder holds the file.
    EXPECT_TRUE(references.GetResolvedUrl(urls, 1, path) && Found("own/maps/b.png"));
    EXPECT_FALSE(references.GetResolvedUrl(urls, 2, path));
}

TEST_F(XRefTest, MatchSkipsFoldersAndOtherExtensions) {
    // Writing a file inside creates a folder called lib.xlf, which fits both the beginning and the
    // extension but must not be returned.
    folder.Write("project/text/lib.xlf/inside", "x");
    folder.Write("project/text/lib_a.txt", "x");
    folder.Write("project/text/lib_b.xlf", "x");
    EXPECT_TRUE(references.GetFirstMatchingUrl("text/lib", "xlf", nullptr, path) &&
                Found("project/text/lib_b.xlf"));
    EXPECT_TRUE(references.GetFirstMatchingUrl(folder.Path("project/text/LIB"), nullptr, nullptr, path) &&
                Found("project/text/lib_a.txt"));
    // The matching files are in project/text, and the search doesn't go down into subfolders.
    EXPECT_FALSE(references.GetFirstMatchingUrl("lib", nullptr, scene, path));
}

}  // namespace
}  // namespace zntkit
