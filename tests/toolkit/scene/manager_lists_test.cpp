// The manager's lists of objects by kind, with the kinds that the scene layer defines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/object/weak_object.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// A list of the manager's, and the objects that belong in it.
struct KindList {
    const char* name;
    int (KFbxManager::*count)() const;
    // A plain function pointer, because the manager's getters return different types. The lambdas
    // below capture nothing, so they convert to it and turn each result into a KFbxObject pointer.
    KFbxObject* (*at)(const KFbxManager& manager, int index);
    // Compared through IsA, so derived classes belong to the list too: a phong material counts as
    // a material, and a scene is expected among both scenes and documents.
    BuiltInClass kind;
};

const KindList kKindLists[] = {
    {"nodes", &KFbxManager::GetNodeCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetNode(i); }, BuiltInClass::KFbxNode},
    {"scenes", &KFbxManager::GetSceneCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetScene(i); }, BuiltInClass::KFbxScene},
    {"documents", &KFbxManager::GetDocumentCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetDocument(i); }, BuiltInClass::KFbxDocument},
    {"textures", &KFbxManager::GetTextureCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetTexture(i); }, BuiltInClass::KFbxTexture},
    {"materials", &KFbxManager::GetMaterialCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetMaterial(i); },
     BuiltInClass::KFbxSurfaceMaterial},
    {"clusters", &KFbxManager::GetClusterCount,
     [](const KFbxManager& m, int i) -> KFbxObject* { return m.GetCluster(i); }, BuiltInClass::KFbxCluster},
};

class ManagerLists : public SceneLayerTest {
protected:
    // Returns a snapshot of the pointers, so callers can destroy or create objects without
    // disturbing the walk over the manager's indexes.
    std::vector<KFbxObject*> AllObjects() const {
        std::vector<KFbxObject*> objects;
        for (int i = 0; i < manager->GetObjectCount(); ++i) {
            objects.push_back(manager->GetObjectAt(i));
        }
        return objects;
    }

    // Each list holds the living objects of its kind in order of registration, walked forwards and backwards.
    void ExpectListsHold(const std::vector<KFbxObject*>& living) const {
        EXPECT_EQ(AllObjects(), living);
        for (const KindList& list : kKindLists) {
            SCOPED_TRACE(list.name);
            // Worked out from the living objects and their classes, independently of the list
            // under test.
            std::vector<KFbxObject*> expected;
            for (KFbxObject* object : living) {
                if (object->IsA(list.kind)) expected.push_back(object);
            }
            const int count = static_cast<int>(expected.size());
            // Ends this function at a wrong count, before any index is compared. An assertion
            // returns from the function it stands in and no further, which is why the caller has
            // to look for fatal failures itself.
            ASSERT_EQ((manager->*list.count)(), count);
            for (int i = count - 1; i >= 0; --i) {
                ASSERT_EQ(list.at(*manager, i), expected[i]) << i;
            }
            // Steps of three ask for indexes that do not follow one another, after the backward
            // walk has asked for neighbours.
            for (int i = 0; i < count; i += 3) {
                ASSERT_EQ(list.at(*manager, i), expected[i]) << i;
            }
            // One past the end must give null.
            EXPECT_EQ(list.at(*manager, count), nullptr);
        }
    }
};

TEST_F(ManagerLists, EachListHoldsItsKindWhileObjectsComeAndGo) {
    for (int i = 0; i < 12; ++i) {
        Make<KFbxNode>();
        Make<KFbxMesh>();
        Make<KFbxSurfacePhong>();
        Make<KFbxTexture>();
        Make<KFbxCluster>();
        Make();
        // Of twelve rounds, 0, 4 and 8 add a scene and 2, 6 and 10 a document. Neighbours in the
        // manager's list are thus mostly of different kinds.
        if (i % 4 == 0) Make<KFbxScene>();
        if (i % 4 == 2) Make<KFbxDocument>();
    }
    // A scene makes objects of its own, so the living ones are told by their watches.
    std::vector<WeakObject<KFbxObject>> watched;
    for (KFbxObject* object : AllObjects()) {
        watched.emplace_back(object);
    }
    const auto living = [&] {
        std::vector<KFbxObject*> objects;
        // The watches stay in order of registration and go empty when their object dies, so what
        // is left is the order expected of the lists.
        for (const WeakObject<KFbxObject>& object : watched) {
            if (object) objects.push_back(object.Get());
        }
        return objects;
    };
    ExpectListsHold(living());

    // Past the libraries, in an order that mixes kinds, ends and middles.
    for (int step = 0;; ++step) {
        const std::vector<KFbxObject*> alive = living();
        // Three objects are left when just the libraries remain. Leaving here also keeps the
        // divisor in the next line from becoming zero.
        if (alive.size() == 3) break;
        // The remainder is taken before the 3 is added, so a library is never hit. With 20 alive
        // at step 2 it is 22 % 17 = 5, which destroys the object at index 8. Destroying a scene
        // can remove several at once, so the size is read anew in each round.
        alive[3 + step * 11 % (alive.size() - 3)]->Destroy();
        ExpectListsHold(living());
        if (HasFatalFailure()) return;
    }
}

TEST_F(ManagerLists, KeptObjectsRejoinTheirKindAndThoseTakenAlongLeave) {
    // Collected before the test makes anything, so after "kept" come the names of the objects that
    // the manager has from the start.
    std::vector<std::string> names = {"kept"};
    for (KFbxObject* object : AllObjects()) {
        names.push_back(object->GetName());
    }
    auto* taken = Make<KFbxCluster>("taken");
    // This cluster is of the kept class, but it hangs below a skin that is not kept and must go
    // with it.
    Make<KFbxSkin>("skin")->ConnectSrcObject(taken);
    Make<KFbxCluster>("kept");
    Make<KFbxNode>("node");
    Make<KFbxScene>("scene");

    const KFbxClassId keep[] = {KFbxCluster::ClassId};
    manager->DestroyObjects(keep);
    // First the kept, then what the manager made for itself.
    std::vector<std::string> spared;
    for (KFbxObject* object : AllObjects()) {
        spared.push_back(object->GetName());
    }
    EXPECT_EQ(spared, names);
    ExpectListsHold(AllObjects());
    ASSERT_EQ(manager->GetClusterCount(), 1);
    EXPECT_STREQ(manager->GetCluster(0)->GetName(), "kept");

    // The lists work on after the objects came back.
    auto* late = Make<KFbxCluster>("late");
    // The next cluster has to move up to index 0, which shows that a kept object can leave its
    // list again like any other.
    manager->GetCluster(0)->Destroy();
    EXPECT_EQ(manager->GetCluster(0), late);
    EXPECT_EQ(manager->GetDocumentCount(), 3);
}

}  // namespace
}  // namespace zntkit
