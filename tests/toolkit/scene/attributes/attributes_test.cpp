/*
 * Checks what node attributes report about themselves and what survives when they are cloned,
 * copied onto themselves, reset or given another type. Objects come from the shared fixture, get
 * values that differ from their defaults, and are then compared with their clones. In several
 * tests the source is destroyed, reset or cleared after cloning, so a clone that still leaned on
 * it would fail.
 */
#include "tests/support/scene_fixture.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/attributes/optical_reference.h"
#include "toolkit/scene/attributes/skeleton.h"

namespace zntkit {
namespace {

using Attributes = SceneLayerTest;

// A failed lookup gives a handle that is not valid rather than an error, so absence can be tested
// directly.
bool Has(const KFbxObject* object, const char* property) {
    return object->RootProperty.FindChild(property).IsValid();
}

TEST_F(Attributes, EachClassHasItsCodeNameColourAndCloneNames) {
    struct Case {
        KFbxClassId class_id;
        int code;
        const char* type_name;
        KFbxColor color;
        const char* instance_name;
        const char* copy_name;
    };
    const KFbxColor grey(0.8, 0.8, 0.8);
    // The last two columns are the names that an instance and a copy of an object called "a" end
    // up with. A marker and an optical reference lose the name in a copy only, a skeleton loses it
    // in both, and the other classes keep it.
    const Case cases[] = {
        {BuiltInClass::KFbxNodeAttribute, 0, "NodeAttribute", grey, "a", "a"},
        {BuiltInClass::KFbxNull, 1, "Null", grey, "a", "a"},
        {BuiltInClass::KFbxMarker, 2, "Marker", {1, 0, 0}, "a", ""},
        {BuiltInClass::KFbxSkeleton, 3, "Root", grey, "", ""},
        {BuiltInClass::KFbxCamera, 7, "Camera", grey, "a", "a"},
        {BuiltInClass::KFbxCameraSwitcher, 8, "CameraSwitcher", grey, "a", "a"},
        {BuiltInClass::KFbxLight, 9, "Light", {1, 1, 1}, "a", "a"},
        {BuiltInClass::KFbxOpticalReference, 10, "Optical", grey, "a", ""},
    };
    for (const Case& c : cases) {
        // The rows share their expectations, so a failure message needs the class name to tell
        // them apart.
        SCOPED_TRACE(c.type_name);
        // The first object of a class fills its template, and the second reads it.
        for (int round = 0; round < 2; ++round) {
            const auto* attribute = KFbxObjectCast<KFbxNodeAttribute>(manager->CreateObject(c.class_id, "a"));
            EXPECT_EQ(static_cast<int>(attribute->GetAttributeType()), c.code);
            EXPECT_EQ(attribute->GetTypeName(), c.type_name);
            EXPECT_EQ(attribute->GetColor(), c.color);
            EXPECT_STREQ(attribute->Clone(nullptr, CloneType::kInstance)->GetName(), c.instance_name);
            const KFbxObject* copy = attribute->Clone(nullptr, CloneType::kCopy);
            EXPECT_STREQ(copy->GetName(), c.copy_name);
            EXPECT_EQ(copy->GetClassId(), c.class_id);
        }
    }
}

TEST_F(Attributes, ColourIsClampedOnlyWhenReadAsAColour) {
    KFbxNodeAttribute* attribute = Make<KFbxNodeAttribute>();
    // 2 and -1 lie outside the range 0 to 1. GetColor cuts them to 1 and 0 when it reads, while
    // the property, also in the copy, keeps the raw numbers.
    attribute->Color.Set({2, -1, 0.5});
    KFbxNodeAttribute* copy = attribute->TypedClone(nullptr, CloneType::kCopy);
    attribute->Destroy();
    EXPECT_EQ(copy->GetColor(), KFbxColor(1, 0, 0.5));
    EXPECT_EQ(copy->Color.Get(), (KFbxDouble3{2, -1, 0.5}));
}

TEST_F(Attributes, LightIsCopiedWholeAndResetToItsDefaults) {
    KFbxLight* light = Make<KFbxLight>();
    light->LightType.Set(LightKind::kSpot);
    // This is the property behind the ConeAngle member, so a value set by name must show up there
    // in the copy.
    light->RootProperty.FindChild("Cone angle").Set(30.0);
    light->FileName.Set("gobo.tif");
    light->Color.Set({0, 1, 0});
    KFbxLight* copy = light->TypedClone(nullptr, CloneType::kCopy);
    // Resetting after the clone shows two things at once: the copy has values of its own, and the
    // light goes back to a white point light with a cone angle of 45 and no file name.
    light->Reset();

    EXPECT_EQ(copy->LightType.Get(), LightKind::kSpot);
    EXPECT_EQ(copy->ConeAngle.Get(), 30);
    EXPECT_EQ(copy->FileName.Get(), "gobo.tif");
    EXPECT_EQ(copy->GetColor(), KFbxColor(0, 1, 0));
    EXPECT_TRUE(copy->Color.GetFlag(PropertyFlag::kAnimatable));
    EXPECT_EQ(light->LightType.Get(), LightKind::kPoint);
    EXPECT_EQ(light->ConeAngle.Get(), 45);
    EXPECT_EQ(light->FileName.Get(), "");
    EXPECT_EQ(light->GetColor(), KFbxColor(1, 1, 1));
}

TEST_F(Attributes, SwitcherCopyHasTheNamesButNotTheIndexOrTheContainer) {
    KFbxCameraSwitcher* switcher = Make<KFbxCameraSwitcher>();
    // 3 differs from the 1 that the copy reports below, so an index carried over by the clone
    // would be noticed.
    switcher->SetCameraIndex(3);
    switcher->AddCameraName("left");
    switcher->AddCameraName("left");
    KFbxObject* container = Make();
    KFbxCameraSwitcher* copy = switcher->TypedClone(container, CloneType::kCopy);
    switcher->ClearCameraNames();

    EXPECT_EQ(switcher->GetCameraNameCount(), 0);
    // Handing a container to the clone adds no connection to that container.
    EXPECT_EQ(container->GetSrcCount(), 0);
    EXPECT_EQ(copy->GetCameraIndex(), 1);
    EXPECT_STREQ(copy->GetCameraName(1), "left");
    // A position without a name gives an empty string, not null, and so does a negative one.
    EXPECT_STREQ(copy->GetCameraName(2), "");
    EXPECT_STREQ(copy->GetCameraName(-1), "");
}

TEST_F(Attributes, MarkerTypeBringsItsPropertiesAndCutsOffThoseOfTheOldType) {
    KFbxMarker* marker = Make<KFbxMarker>();
    // The marker has no reach property before its type changes, so this value is not kept for
    // later: the getter gives 0 even once the type is right.
    marker->SetDefaultIKReachTranslation(5);
    marker->SetType(MarkerType::kIKEffector);
    EXPECT_EQ(marker->GetDefaultIKReachTranslation(), 0);
    marker->SetDefaultIKReachRotation(7);
    // Setting the type that the marker already has must leave the values alone, so the 7 is still
    // there.
    marker->SetType(MarkerType::kIKEffector);
    EXPECT_EQ(marker->GetDefaultIKReachRotation(), 7);
    EXPECT_EQ(marker->RootProperty.FindChild("IK Reach Rotation").GetFlags(), PropertyFlag::kAnimatable);

    KFbxMarker* copy = marker->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->GetTypeName(), "IKEffector");
    // The copy takes over the type but not the properties that SetType brings along with it.
    EXPECT_FALSE(Has(copy, "IK Reach Translation"));

    // A destroyed property stays in its object without connections, and comes back as it was.
    const KFbxPropertyHandle rotation = marker->RootProperty.FindChild("IK Reach Rotation");
    rotation.ConnectSrcObject(Make<KFbxNull>());
    marker->SetType(MarkerType::kOptical);
    EXPECT_TRUE(Has(marker, "Occlusion"));
    EXPECT_EQ(rotation.GetSrcCount(), 0);
    // The getter goes by the current type. The property still holds 7, as the return to the old
    // type shows, yet an optical marker answers 0.
    EXPECT_EQ(marker->GetDefaultIKReachRotation(), 0);
    marker->SetType(MarkerType::kIKEffector);
    EXPECT_EQ(marker->RootProperty.FindChild("IK Reach Rotation"), rotation);
    EXPECT_EQ(marker->GetDefaultIKReachRotation(), 7);
}

TEST_F(Attributes, SkeletonTypeDecidesWhatItKeeps) {
    struct Case {
        SkeletonType type;
        const char* name;
        int flag_count;
        bool has_color;
        double copied_length;
    };
    const KFbxColor blue(0, 0, 1);
    // A limb and a limb node accept a colour, and a limb alone takes its length into a copy. An
    // effector is reported as "Root" with the same 3 flags, while the unknown type 9 has an empty
    // name and no flags.
    for (const Case& c :
         {Case{SkeletonType::kRoot, "Root", 3, false, 1}, Case{SkeletonType::kLimb, "Limb", 1, true, 7},
          Case{SkeletonType::kLimbNode, "LimbNode", 1, true, 1},
          Case{SkeletonType::kEffector, "Root", 3, false, 1},
          Case{static_cast<SkeletonType>(9), "", 0, false, 1}}) {
        KFbxSkeleton* skeleton = Make<KFbxSkeleton>();
        skeleton->SetSkeletonType(c.type);
        skeleton->LimbLength.Set(7);
        EXPECT_EQ(skeleton->SetLimbNodeColor(blue), c.has_color);

        // The copy onto itself comes first and must change nothing. If it cleared the target
        // before reading the source, the limb would lose its length of 7 here.
        KFbxSkeleton* copy = skeleton->Copy(*skeleton).TypedClone(nullptr, CloneType::kCopy);
        EXPECT_EQ(copy->GetTypeName(), c.name);
        EXPECT_EQ(copy->GetTypeFlags().GetCount(), c.flag_count);
        EXPECT_EQ(copy->GetColor() == blue, c.has_color);
        // Where the type has no colour, the property is marked as not to be saved, so the flag is
        // the opposite of has_color.
        EXPECT_EQ(copy->Color.GetFlag(PropertyFlag::kNotSavable), !c.has_color);
        EXPECT_EQ(copy->LimbLength.Get(), c.copied_length);
        EXPECT_TRUE(copy->LimbLength.GetFlag(PropertyFlag::kHidden));
    }
}

TEST_F(Attributes, NullCopyHasTheSizeAndTheLook) {
    KFbxNull* null = Make<KFbxNull>();
    EXPECT_EQ(null->Look.Get(), NullLook::kCross);
    null->Size.Set(5);
    // This differs from the cross that a new null starts with, so a look left out of the copy
    // would be noticed.
    null->Look.Set(NullLook::kNone);
    KFbxNull* copy = null->Copy(*null).TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->Size.Get(), 5);
    EXPECT_EQ(copy->Look.Get(), NullLook::kNone);
}

}  // namespace
}  // namespace zntkit
