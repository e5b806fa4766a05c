/*
 * Checks thumbnail generation and the cloning of preview objects. Originals are often changed or
 * destroyed after a clone is made, so that the later reads show what the clone holds by itself.
 */
#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/images/image.h"
#include "toolkit/geometry/preview/preview_generator.h"
#include "toolkit/geometry/preview/ui_objects.h"
#include "toolkit/geometry/shading/render_setup.h"

namespace zntkit {
namespace {

using PreviewTest = SceneLayerTest;

TEST_F(PreviewTest, ThumbnailNeedsALivingObject) {
    auto* generator = Make<KFbxObjectThumbnailGenerator>();
    generator->SetObject(Make());
    auto* image = KFbxObjectCast<KFbxRawImage>(generator->Generate());
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->GetName(), "ThumbnailPreview");
    EXPECT_EQ(image->GetReadView()->width, 100);
    // The generator still refers to the object at this point, so it has to notice the destruction
    // and return null.
    generator->GetObject()->Destroy();
    EXPECT_EQ(generator->Generate(), nullptr);
}

TEST_F(PreviewTest, CopyOfGeneratorAgreesUntilAValueChanges) {
    auto* generator = Make<KFbxObjectThumbnailGenerator>();
    const auto link = KFbxPropertyHandle::CreateOnObject(generator, "link", DataType::kReference);
    // The property is nested below another one, so the copy and the comparison have to descend
    // past the first level.
    const auto size = KFbxPropertyHandle::Create(link, "size", DataType::kInteger);
    size.Set(7);
    const KFbxObject* copy = generator->Clone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->RootProperty.FindHierarchical("link|size").Get<int>(), 7);
    // The qualified name bypasses virtual dispatch and runs the base class comparison, which sees
    // the change from 7 to 8. The generator's own Compare still reports a match after it.
    EXPECT_TRUE(generator->KFbxPreviewGenerator::Compare(copy));
    size.Set(8);
    EXPECT_FALSE(generator->KFbxPreviewGenerator::Compare(copy));
    EXPECT_TRUE(generator->Compare(copy));
    EXPECT_EQ(generator->Clone(nullptr, CloneType::kInstance), nullptr);
}

TEST_F(PreviewTest, CopiesTakePropertiesExceptThoseOfAnExposureControl) {
    for (const KFbxClassId id :
         {KFbxUIDefinition::ClassId, KFbxUIWidgetDefinition::ClassId, KFbxCameraManipulator::ClassId,
          KFbxEnvironment::ClassId, KFbxSwatchScene::ClassId, KFbxExposureControl::ClassId}) {
        KFbxObject* original = manager->CreateObject(id, "name");
        KFbxPropertyHandle::CreateOnObject(original, "added", DataType::kInteger).Set(3);
        const KFbxObject* copy = original->Clone(nullptr, CloneType::kCopy);
        original->Destroy();
        EXPECT_EQ(copy->GetClassId(), id);
        EXPECT_STREQ(copy->GetName(), "name");
        // On an exposure control's copy the property is missing, and reading it yields 0 instead
        // of 3.
        EXPECT_EQ(copy->RootProperty.FindChild("added").Get<int>(),
                  id == KFbxExposureControl::ClassId ? 0 : 3);
    }
}

TEST_F(PreviewTest, CopyOfManipulatorOutlivesItsOriginal) {
    auto* original = Make<KFbxCameraManipulator>();
    original->state.mode = 2;
    const KFbxCameraManipulator* copy = original->TypedClone(nullptr, CloneType::kCopy);
    original->Destroy();
    EXPECT_EQ(copy->state.mode, 2);
    // The test never sets this element, so 1.0 is its initial value.
    EXPECT_EQ(copy->state.vectors[4][3], 1.0);
}

}  // namespace
}  // namespace zntkit
