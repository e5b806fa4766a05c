/*
 * Exercises documents as containers: objects join by connection, membership passes on to what they
 * are connected to, and documents nest. It then checks what a document derives from its members,
 * such as take names and the current take, and what it holds beside them, such as its information
 * object with a thumbnail. Libraries are covered as documents that the manager makes for itself
 * and that also lend translations. Each test starts with a new, empty document from the fixture.
 */
#include "toolkit/scene/document/document.h"

#include <gmock/gmock.h>

#include "tests/support/scene_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/animation/take_node_container.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/library.h"
#include "toolkit/scene/localization/localization_manager.h"

namespace zntkit {
namespace {

using testing::Each;
using testing::ElementsAre;

class Documents : public SceneLayerTest {
protected:
    // The object is a member from its creation, so the take made here counts at once among the
    // document's take names.
    KFbxTakeNodeContainer* AddAnimated(const char* take) {
        auto* member = KFbxTakeNodeContainer::CreateInScene(document, "");
        member->CreateTakeNode(take);
        return member;
    }

    KFbxDocument* document = Make<KFbxDocument>("doc");
};

TEST_F(Documents, MembershipSpreadsDownToObjectsWithoutADocument) {
    KFbxObject *top = Make(), *child = Make(), *grandchild = Make(), *on_property = Make();
    KFbxObject* foreign = KFbxObject::CreateInScene(Make<KFbxDocument>(), "");
    // This object hangs on a property of top and not on top itself, yet it must become a member as
    // well.
    KFbxPropertyHandle::CreateOnObject(top, "Link", DataType::kObject).ConnectSrcObject(on_property);
    top->ConnectSrcObject(child);
    top->ConnectSrcObject(foreign);
    child->ConnectSrcObject(grandchild);
    // Closes a circle from top through child and grandchild back to top. The spread has to stop at
    // objects it has already reached, or connecting top would never end.
    grandchild->ConnectSrcObject(top);

    document->ConnectSrcObject(top);
    KFbxObject* late = KFbxObject::CreateInScene(child, "");
    std::vector<KFbxObject*> members;
    for (KFbxObject* member : document->Sources()) {
        members.push_back(member);
    }
    // The order is depth first: grandchild comes before on_property, because the objects below top
    // are followed before those below its properties. The late object is last, having joined
    // through child's document after the spread. The foreign one keeps its own document.
    EXPECT_THAT(members, ElementsAre(top, child, grandchild, on_property, late));
    EXPECT_FALSE(foreign->SetDocument(document));
    EXPECT_FALSE(document->ConnectSrcObject(child));

    document->SetSelectedAll(true);
    EXPECT_TRUE(document->GetSelected(late));
    EXPECT_FALSE(document->GetSelected(foreign));
    EXPECT_TRUE(child->SetDocument(nullptr));
    EXPECT_FALSE(document->IsMember(child));
}

TEST_F(Documents, NestButNeverInACircle) {
    auto* middle = KFbxDocument::CreateInScene(document, "middle");
    auto* inner = KFbxDocument::CreateInScene(middle, "inner");
    KFbxObject* leaf = KFbxObject::CreateInScene(inner, "ns:leaf");
    leaf->SetNameSpace("ns");

    // Three ways to put an outer document inside an inner one are refused: as a source, through a
    // property, and by setting the document.
    EXPECT_FALSE(inner->ConnectSrcObject(document));
    EXPECT_FALSE(document->RootProperty.ConnectDstObject(inner));
    EXPECT_FALSE(middle->SetDocument(inner));
    // A plain object may have one of its enclosing documents as a source. The search for the root
    // document must follow membership and not this connection, or it would run in a circle.
    leaf->ConnectSrcObject(middle);
    EXPECT_EQ(leaf->GetRootDocument(), document);
    EXPECT_EQ(document->GetRootDocument(), document);
    // The namespace is left out, so "ns:leaf" ends the path as "leaf". An object without a
    // document has an empty path.
    EXPECT_EQ(KFbxObjectGetDocumentPath(*leaf), "doc::middle::inner::leaf");
    EXPECT_EQ(KFbxObjectGetDocumentPath(*document), "doc");
    EXPECT_EQ(KFbxObjectGetDocumentPath(*Make("loose")), "");

    // A document has one place at a time: connecting inner to the outer document takes it out of
    // middle, and the path of its leaf gets shorter.
    document->ConnectSrcObject(inner);
    EXPECT_FALSE(middle->IsMember(inner));
    EXPECT_EQ(KFbxObjectGetDocumentPath(*leaf), "doc::inner::leaf");
}

TEST_F(Documents, TakesComeFromTheMembers) {
    KFbxTakeInfo info;
    info.name = "Walk";
    // Refused because no member has a take called "Walk" yet; the same call succeeds once the
    // walker exists. Choosing a current take succeeds here, as there is no member that could lack
    // it.
    EXPECT_FALSE(document->SetTakeInfo(info));
    EXPECT_TRUE(document->SetCurrentTakeName("Any"));

    const KFbxTakeNodeContainer* walker = AddAnimated("Walk");
    const KFbxTakeNodeContainer* runner = AddAnimated("Run");
    std::vector<KString> names{"stale"};
    document->FillTakeNameArray(names);
    // The old content is dropped, and "Default" appears once although both members have it.
    EXPECT_THAT(names, ElementsAre("Default", "Walk", "Run"));

    EXPECT_TRUE(document->SetTakeInfo(info));
    info.description = "second";
    EXPECT_TRUE(document->SetTakeInfo(info));
    EXPECT_EQ(document->GetTakeInfos().size(), 1u);
    // Appending does not look for an entry of the same name, unlike SetTakeInfo, which replaced
    // the first one. The lookup returns the earlier of the two, hence "second" below.
    document->AppendTakeInfo(info).description = "third";
    EXPECT_EQ(document->GetTakeInfo("Walk")->description, "second");
    EXPECT_EQ(document->GetTakeInfo("walk"), nullptr);

    // False reports that the walker has no such take, but the change is not undone: the runner
    // switches, the walker falls back to "Default", and the document keeps "Run", as its copy
    // shows later.
    EXPECT_FALSE(document->SetCurrentTakeName("Run"));
    EXPECT_STREQ(walker->GetCurrentTakeNodeName(), "Default");
    EXPECT_STREQ(runner->GetCurrentTakeNodeName(), "Run");
    EXPECT_STREQ(document->GetError().GetLastErrorString(), "Not all nodes have a take node called Run");

    const KFbxDocument* copy = document->TypedClone(nullptr, CloneType::kCopy);
    document->Destroy();
    EXPECT_STREQ(copy->GetCurrentTakeName(), "Run");
    EXPECT_EQ(copy->GetTakeInfo("Walk")->description, "second");
}

TEST_F(Documents, InformationIsOwnedButMayBeDestroyedFirst) {
    const WeakObject<KFbxDocumentInfo> first = document->GetDocumentInfo();
    EXPECT_FALSE(document->IsMember(first.Get()));
    // Setting the object that is already in place must not destroy it, whereas replacing it by
    // another does.
    document->SetDocumentInfo(first.Get());
    EXPECT_TRUE(first);
    document->SetDocumentInfo(Make<KFbxDocumentInfo>());
    EXPECT_FALSE(first);
    document->GetDocumentInfo()->Destroy();
    EXPECT_EQ(document->GetDocumentInfo(), nullptr);
}

TEST_F(Documents, InformationCopiesAndClears) {
    KFbxDocumentInfo* info = document->GetDocumentInfo();
    info->Author = "me";
    info->DocumentUrl.Set("url");
    info->OriginalFileName.Set("file");
    info->LastSaved.ApplicationName.Set("app");
    info->SetThumbnail(Make<KFbxThumbnail>());
    EXPECT_TRUE(info->DocumentEmbeddedUrl.GetFlag(PropertyFlag::kNotSavable));

    const KFbxDocumentInfo* copy = info->TypedClone(nullptr, CloneType::kCopy);
    // Clearing spares the document URL but empties the author, the original file name and the
    // thumbnail. The copy was made before and must keep its values.
    info->Clear();
    EXPECT_EQ(info->DocumentUrl.Get(), "url");
    EXPECT_TRUE(info->Author.IsEmpty() && info->OriginalFileName.Get().IsEmpty() && !info->GetThumbnail());
    EXPECT_EQ(copy->Author, "me");
    EXPECT_EQ(copy->RootProperty.FindHierarchical("Original|FileName").Get<KString>(), "file");
    EXPECT_EQ(copy->RootProperty.FindHierarchical("LastSaved|ApplicationName").Get<KString>(), "app");
    copy->GetThumbnail()->Destroy();
    EXPECT_EQ(copy->GetThumbnail(), nullptr);
}

TEST_F(Documents, ManagerKeepsItsLibraries) {
    manager->DestroyObjects();
    // With everything destroyed, the manager still has three documents: the root library and,
    // inside it, the system and the user library.
    ASSERT_EQ(manager->GetDocumentCount(), 3);
    KFbxLibrary* user = manager->GetUserLibraries();
    EXPECT_EQ(KFbxObjectGetDocumentPath(*user), "Fbx Libraries::Fbx User   Libraries");
    EXPECT_EQ(manager->GetRootLibrary()->GetSrc(0), manager->GetSystemLibraries());
    EXPECT_FALSE(user->IsSystemLibrary());
    EXPECT_EQ(user->GetLocalizationPrefix(), "ZUVEZARI");

    const KFbxPropertyHandle properties = user->GetDocumentInfo()->RootProperty;
    // The flag and the prefix are read from properties of the library's information object, so
    // writing those is enough to change both answers, also for an instance made afterwards.
    properties.FindChild("SystemLibrary").Set(true);
    properties.FindChild("LocalizationPrefix").Set("own");
    const KFbxLibrary* instance = user->TypedClone(nullptr, CloneType::kInstance);
    EXPECT_TRUE(instance->IsSystemLibrary());
    EXPECT_EQ(instance->GetLocalizationPrefix(), "own");
    user->Clear();
    EXPECT_EQ(user->GetLocalizationPrefix(), "");
}

TEST_F(Documents, LibraryLendsItsTranslationsWhileItLives) {
    const test::TempFolder folder;
    const auto translate = [&](KFbxLibrary* library, const std::string& text) {
        folder.Write(text + "/ZUVEZARI-en.xlf",
                     "<trans-unit id='key'><target>" + text + "</target></trans-unit>");
        library->GetLocalization().SetFolder(folder.Path(text));
        // Drops tables that were loaded earlier, so that a later lookup cannot answer from them
        // instead of the new folder.
        library->GetLocalization().RemoveAllTables();
    };
    KFbxLibrary* first = KFbxLibrary::CreateChild(manager->GetUserLibraries(), "first");
    KFbxLibrary* second = KFbxLibrary::CreateChild(manager->GetUserLibraries(), "second");
    translate(first, "one");
    translate(second, "two");
    // A document that is no library gets the answer of the first library that knows the key. The
    // second library prefers its own table, and once the first is destroyed the document gets
    // "two".
    EXPECT_STREQ(document->GetLocalizedString("key"), "one");
    EXPECT_STREQ(second->GetLocalizedString("key"), "two");
    first->Destroy();
    EXPECT_STREQ(document->GetLocalizedString("key"), "two");
}

TEST_F(Documents, ThumbnailSizesAreChecked) {
    // Bytes are width times height times bytes per pixel: 64 * 64 * 3 = 12288. The unknown format
    // 9 counts as four bytes, giving 128 * 128 * 4 = 65536. Negative sides must give 0 although
    // their product is positive, and 65536 * 65537 * 4 must give 0 and not the 262144 left after
    // wrapping at 32 bits.
    const struct {
        ThumbnailFormat format;
        ThumbnailSize size;
        int width, height, bytes;
    } cases[] = {
        {ThumbnailFormat::kRgb, ThumbnailSize::k64x64, 1, 1, 12288},
        {ThumbnailFormat{9}, ThumbnailSize::k128x128, 1, 1, 65536},
        {ThumbnailFormat::kRgba, ThumbnailSize::kCustom, 32, 16, 2048},
        {ThumbnailFormat::kRgb, ThumbnailSize::kCustom, -4, -4, 0},
        {ThumbnailFormat::kRgba, ThumbnailSize::kCustom, 65536, 65537, 0},
        {ThumbnailFormat::kRgb, ThumbnailSize{65}, 1, 1, 0},
    };
    auto* thumbnail = Make<KFbxThumbnail>();
    for (const auto& c : cases) {
        thumbnail->CustomWidth.Set(c.width);
        thumbnail->CustomHeight.Set(c.height);
        thumbnail->SetDataFormat(c.format);
        thumbnail->SetSize(c.size);
        EXPECT_EQ(thumbnail->GetSizeInBytes(), c.bytes);
        EXPECT_EQ(thumbnail->TypedClone(nullptr, CloneType::kCopy)->GetSizeInBytes(), c.bytes);
    }
}

TEST_F(Documents, ThumbnailPixelsStayInBounds) {
    auto* thumbnail = Make<KFbxThumbnail>();
    // Two RGB pixels need six bytes, so the seventh must not be taken. Changing to RGBA makes room
    // for eight: the six stay where they are, the rest is zero, and copying the thumbnail onto
    // itself must not lose them.
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(thumbnail->SetThumbnailImage(bytes));
    thumbnail->CustomWidth.Set(2);
    thumbnail->CustomHeight.Set(1);
    thumbnail->SetSize(ThumbnailSize::kCustom);
    const auto pixels = [](const KFbxThumbnail* of) {
        return std::vector<int>(of->GetThumbnailImage().begin(), of->GetThumbnailImage().end());
    };
    EXPECT_THAT(pixels(thumbnail), Each(0));
    EXPECT_TRUE(thumbnail->SetThumbnailImage(bytes));
    thumbnail->SetDataFormat(ThumbnailFormat::kRgba);
    thumbnail->Copy(*thumbnail);
    EXPECT_THAT(pixels(thumbnail->TypedClone(nullptr, CloneType::kInstance)),
                ElementsAre(1, 2, 3, 4, 5, 6, 0, 0));
}

}  // namespace
}  // namespace zntkit
