/*
 * Checks the manager that owns classes, data types and objects: what a new one starts with, how
 * classes are named, found and instantiated, and how its object list and translations behave. The
 * lifetime tests create managers themselves, since they depend on how several of them overlap,
 * while the others use the fixture's manager and its Make helper. An object has both the class
 * that built it and a runtime class, and much here depends on which of the two a call consults.
 */
#include "toolkit/object/manager.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>

#include "tests/support/manager_fixture.h"
#include "toolkit/object/localization_provider.h"
#include "toolkit/object/object_meta_data.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

std::vector<std::string> ClassNames(const KFbxManager& manager) {
    std::vector<std::string> names;
    // An invalid id both starts the walk and ends it.
    for (KFbxClassId id = manager.GetNextClass({}); id.IsValid(); id = manager.GetNextClass(id)) {
        names.push_back(id.GetName());
    }
    return names;
}

std::vector<std::string> ObjectNames(const KFbxManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetObjectCount(); ++i) {
        names.push_back(manager.GetObjectAt(i)->GetName());
    }
    return names;
}

void ExpectFullyStarted(const KFbxManager& manager) {
    const std::vector<std::string> names = ClassNames(manager);
    EXPECT_EQ(names.size(), 140u);
    // The walk goes through classes by name and not in order of registration.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(manager.GetDataTypeCount(), 92);
    EXPECT_EQ(manager.FindClassByFbxTypeNames("Model", ""), BuiltInClass::KFbxNode);
    // This also detects a prefix left behind by an earlier manager, because the class id is made
    // without naming a manager.
    EXPECT_STREQ(KFbxClassId(BuiltInClass::KFbxMesh).GetNameSpacePrefix(), "Geometry::");
}

TEST(ManagerLifetime, EveryManagerStartsWithAllClassesAndDataTypes) {
    Owned<KFbxManager> first(KFbxManager::Create());
    ExpectFullyStarted(*first);
    Owned<KFbxManager> second(KFbxManager::Create());
    // Destroying one manager must not take away classes that another still uses.
    first.reset();
    ExpectFullyStarted(*second);

    second->RegisterClass("Added", KFbxObject::ClassId);
    second->RegisterDataType("Added", eValueInt);
    KFbxClassId(BuiltInClass::KFbxMesh).SetNameSpacePrefix("Changed::");
    second.reset();
    // The additions and the changed prefix must not reach the next manager. The temporary owner
    // keeps it alive until the check returns.
    ExpectFullyStarted(*Owned<KFbxManager>(KFbxManager::Create()));
}

TEST(ManagerLifetime, ThreadsWorkWithManagersOfTheirOwn) {
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The number is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([thread] {
            for (int round = 0; round < 20; ++round) {
                const Owned<KFbxManager> manager(KFbxManager::Create());
                const KFbxClassId added = manager->RegisterClass("Added", KFbxObjectMetaData::ClassId);
                KFbxObject* object = manager->CreateObject(added, "");
                KFbxPropertyHandle::CreateOnObject(object, "Owner", DataType::kInteger).Set(thread);
                // Pushing hands the value to the parent from which objects of the class inherit,
                // so the next object created finds it. A class shared between managers could show
                // another thread's number here.
                object->RootProperty.PushToParent();
                EXPECT_EQ(manager->CreateObject(added, "")->RootProperty.FindChild("Owner").Get<int>(),
                          thread);
            }
        });
    }
    for (std::thread& thread : threads) {
        // Destroying a thread that has not been joined would end the program.
        thread.join();
    }
}

using Classes = ManagerTest;

TEST_F(Classes, NamesAreInheritedFromRegisteredParents) {
    const struct {
        BuiltInClass id;
        const char *name, *type, *prefix;
    } cases[] = {
        {BuiltInClass::KFbxMesh, "KFbxMesh", "Geometry", "Geometry::"},
        {BuiltInClass::KFbxCluster, "KFbxCluster", "SubDeformer", "SubDeformer::"},
        {BuiltInClass::KFbxCharacter, "KFbxCharacter", "Constraint", "Constraint::"},
        {BuiltInClass::KFbxGenericNode, "KFbxGenericNode", "GenericNode", ""},
        {BuiltInClass::KFbxRawImage, "KFbxRawImage", "KFbxRaweImage", ""},
    };
    for (const auto& c : cases) {
        const KFbxClassId id = manager->FindClass(c.name);
        EXPECT_EQ(id, c.id) << c.name;
        // With true, a class without a type name of its own takes the one of its nearest ancestor;
        // without it, the mesh gives an empty string as shown below.
        EXPECT_STREQ(id.GetFbxFileTypeName(true), c.type);
        EXPECT_STREQ(id.GetNameSpacePrefix(), c.prefix);
    }
    EXPECT_STREQ(KFbxClassId(BuiltInClass::KFbxMesh).GetFbxFileTypeName(), "");
    EXPECT_FALSE(manager->FindClass("kfbxmesh").IsValid());
    EXPECT_TRUE(KFbxClassId(BuiltInClass::KFbxScene).Is(BuiltInClass::KFbxCollection));
    EXPECT_FALSE(KFbxClassId(BuiltInClass::KFbxDocument).Is(BuiltInClass::KFbxScene));
    // Descent follows the registered parents, in which phong is not below lambert. An invalid id
    // descends from nothing, not even from another invalid id.
    EXPECT_FALSE(KFbxClassId(BuiltInClass::KFbxSurfacePhong).Is(BuiltInClass::KFbxSurfaceLambert));
    EXPECT_FALSE(KFbxClassId().Is({}));
}

TEST_F(Classes, FirstRegistrationKeepsItsNames) {
    EXPECT_EQ(manager->FindClassByFbxTypeNames("Pose", ""), BuiltInClass::KFbxPose);
    EXPECT_EQ(manager->FindClassByFbxTypeNames("Constraint", "Aim"), BuiltInClass::KFbxConstraintAim);
    EXPECT_FALSE(manager->FindClassByFbxTypeNames("Geometry", "Mesh").IsValid());

    // A second class may use a taken name. It gets its own id and can be found by its type names,
    // but the name still leads to the first class.
    const KFbxClassId twin =
        manager->RegisterClass("KFbxNode", KFbxObject::ClassId, nullptr, "Model", "Twin");
    EXPECT_NE(twin, BuiltInClass::KFbxNode);
    EXPECT_EQ(manager->FindClass("KFbxNode"), BuiltInClass::KFbxNode);
    EXPECT_EQ(manager->FindClassByFbxTypeNames("Model", "Twin"), twin);
    // The walk goes by name and the name belongs to the first class, so the twin has no place in
    // it to continue from.
    EXPECT_FALSE(manager->GetNextClass(twin).IsValid());

    KFbxClassId added = manager->RegisterClass("Added", twin);
    EXPECT_EQ(manager->FindClass("Added"), added);
    // Destroying the class also invalidates the id it was called on.
    added.Destroy();
    EXPECT_FALSE(added.IsValid() || manager->FindClass("Added").IsValid());
}

TEST_F(Classes, ClassWithoutCreatorIsBuiltByAnAncestor) {
    KFbxObject* widget = manager->CreateObject(BuiltInClass::KFbxUIWidgetColor, "");
    // The nearest ancestor able to create objects builds the widget, so its class is KFbxObject
    // while the requested class remains as its runtime class.
    EXPECT_EQ(widget->GetClassId(), KFbxObject::ClassId);
    EXPECT_TRUE(widget->IsRuntimePlug() && widget->IsRuntimeA(BuiltInClass::KFbxUIObject));
    EXPECT_EQ(widget->GetTypeName(), "KFbxUIWidgetColor");
    widget->SetUserData(7, 70);
    // Switching the runtime class away and back must leave the user data alone.
    ASSERT_TRUE(widget->SetRuntimeClassId(KFbxObject::ClassId));
    EXPECT_FALSE(widget->IsRuntimePlug() || widget->IsRuntimeA(BuiltInClass::KFbxUIObject));
    EXPECT_TRUE(widget->SetRuntimeClassId(BuiltInClass::KFbxUIWidgetColor) && widget->IsRuntimePlug());
    EXPECT_EQ(widget->GetUserData(7), 70u);

    const int count = manager->GetObjectCount();
    EXPECT_EQ(manager->CreateObject({}, ""), nullptr);
    // "Orphan" has neither a creator nor a parent that could build it, and the failed attempt must
    // not leave an object behind.
    EXPECT_EQ(manager->CreateObject(manager->RegisterClass("Orphan", {}), ""), nullptr);
    EXPECT_EQ(manager->GetObjectCount(), count);
}

TEST_F(Classes, RuntimeClassNeverPassesForAMissingType) {
    // The object is built as a plain KFbxObject but takes its runtime class from the metadata
    // object it is made from.
    KFbxObject* impostor = manager->CreateObjectFrom(KFbxObject::ClassId, "", Make<KFbxObjectMetaData>());
    ASSERT_TRUE(impostor->IsRuntimeA(KFbxObjectMetaData::ClassId));
    // The cast goes by the type that was really built; trusting the runtime class would give a
    // pointer to an object of the wrong C++ type.
    EXPECT_EQ(KFbxObjectCast<KFbxObjectMetaData>(impostor), nullptr);

    KFbxObject* holder = Make();
    auto* genuine = Make<KFbxObjectMetaData>();
    holder->ConnectSrcObject(impostor);
    holder->ConnectSrcObject(genuine);
    // Typed queries on connections apply the same rule and pass over the impostor, although it was
    // connected first.
    EXPECT_EQ(holder->GetSrcCount<KFbxObjectMetaData>(), 1);
    EXPECT_EQ(holder->GetSrc<KFbxObjectMetaData>(), genuine);
}

using Manager = ManagerTest;

TEST_F(Manager, ListKeepsCreationOrderAcrossRemovals) {
    std::vector<KFbxObject*> objects;
    for (int i = 0; i < manager->GetObjectCount(); ++i) {
        objects.push_back(manager->GetObjectAt(i));
    }
    for (int i = 0; i < 40; ++i) {
        objects.push_back(Make());
    }
    for (int step = 0; objects.size() > 3; ++step) {
        // The first three objects are spared, and the loop condition keeps the divisor at 1 or
        // more. At step 6 there are 37 objects, so the victim is 3 + 42 % 34 = 11.
        const int victim = 3 + step * 7 % static_cast<int>(objects.size() - 3);
        objects[victim]->Destroy();
        objects.erase(objects.begin() + victim);
        // Probing a different index each time checks lookups on both sides of the gap; at step 6
        // it is 30 % 36 = 30.
        const int probe = step * 5 % static_cast<int>(objects.size());
        ASSERT_EQ(manager->GetObjectAt(probe), objects[probe]);
    }
    EXPECT_EQ(manager->GetObjectAt(3), nullptr);
    EXPECT_EQ(manager->GetObjectAt(-1), nullptr);
}

TEST_F(Manager, DestroyObjectsSparesLibrariesAndExactClasses) {
    const KFbxClassId derived = manager->RegisterClass("Derived", KFbxObjectMetaData::ClassId);
    Make("plain");
    manager->CreateObject(derived, "derived");
    Make<KFbxObjectMetaData>("kept");

    // The same class given twice must do no harm. Classes match exactly, so the object of the
    // derived class is destroyed although its parent is listed.
    const KFbxClassId keep[] = {KFbxObjectMetaData::ClassId, KFbxObjectMetaData::ClassId};
    manager->DestroyObjects(keep);
    // The libraries survive without being listed, and the kept object stands before them.
    EXPECT_THAT(ObjectNames(*manager),
                ElementsAre("kept", "Fbx Libraries", "Fbx System Libraries", "Fbx User   Libraries"));
}

TEST_F(Manager, LocalizeAsksProvidersInOrder) {
    struct Provider : KFbxLocalizationProvider {
        explicit Provider(const char* text) : translation(text) {}
        // Null means that the provider has no translation, which passes the question on to the
        // next one.
        const char* FindTranslation(const char* key) override { return *key == 'k' ? translation : nullptr; }
        const char* translation;
    } first("first"), second("second");
    manager->AddLocalization(&first);
    manager->AddLocalization(&second);

    EXPECT_STREQ(Make()->GetLocalizedString("key", "default"), "first");
    EXPECT_STREQ(manager->Localize("other", "default"), "default");
    // Without a default the key itself is returned.
    EXPECT_STREQ(manager->Localize("other"), "other");
    manager->RemoveLocalization(&first);
    EXPECT_STREQ(manager->Localize("key"), "second");
}

}  // namespace
}  // namespace zntkit
