// What a handle adds to its page: the owner's say, and connections between objects.
#include "toolkit/object/property/property_handle.h"

#include <gmock/gmock.h>

#include <string>

#include "tests/support/manager_fixture.h"
#include "toolkit/object/object_meta_data.h"
#include "toolkit/object/property/property_page.h"

namespace zntkit {
namespace {

using Handle = KFbxPropertyHandle;
using testing::ElementsAre;
using testing::IsEmpty;

// Logs what it is told, and refuses the entry named in `refused`.
class LoggingOwner : public KFbxObject {
public:
    LoggingOwner(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {
        // The object makes a page of its own and names itself its owner, which is what routes
        // notifications here. The destructor has to destroy that page again.
        RootProperty = Handle::CreateInstancePage({});
        RootProperty.SetOwner(this);
    }
    ~LoggingOwner() override { RootProperty.DestroyPage(); }

    bool PropertyNotify(PropertyEvent event, const Handle&) override {
        // In the tests, value0 asks before a write, value1 follows a completed one, and value2
        // asks before a read.
        return Log("value" + std::to_string(static_cast<int>(event)));
    }
    bool ConnectNotify(const KFbxConnectionNotify& notify) override {
        // The mark tells on which end the call was made: "s0<" is the source hearing of state 0
        // from a call on the destination. States 0 to 2 belong to connecting, 3 to 5 to
        // disconnecting.
        const bool on_source = notify.direction == KFbxConnectionNotify::Direction::kAskedOnSource;
        return Log(tag_ + std::to_string(static_cast<int>(notify.state)) + (on_source ? ">" : "<"));
    }
    void PropertyAdded(const Handle& property) override { Log(std::string("+") + property.GetName()); }
    void PropertyRemoved(const Handle& property) override { Log(std::string("-") + property.GetName()); }

    std::string refused;

private:
    bool Log(const std::string& entry) {
        log_.push_back(entry);
        // Returning false is the refusal. While `refused` is empty, it matches no entry and
        // everything is allowed.
        return entry != refused;
    }

    std::string tag_;
    std::vector<std::string>& log_;
};

class PropertyHandleTest : public ManagerTest {
protected:
    // Empties the log as it returns it, so each check sees only what happened since the last one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Declared before the two owners because they keep a reference to it; members are destroyed in
    // reverse order, so it also outlives them.
    std::vector<std::string> log;
    LoggingOwner source{"s", log};
    LoggingOwner destination{"d", log};
};

TEST_F(PropertyHandleTest, OwnerMayRefuseReadsAndWrites) {
    const Handle size = Handle::CreateOnObject(&source, "Size", DataType::kInteger);
    EXPECT_TRUE(size.Set(1));
    EXPECT_THAT(TakeLog(), ElementsAre("+Size", "value0", "value1"));

    source.refused = "value0";
    EXPECT_FALSE(size.Set(2));
    EXPECT_EQ(size.Get<int>(), 1);
    // The refused write stops after asking, with no value1. The value2 comes from the read that
    // finds the old 1.
    EXPECT_THAT(TakeLog(), ElementsAre("value0", "value2"));

    source.refused = "value2";
    const Handle copy = Handle::CreateOnObject(&destination, "Size", DataType::kInteger);
    copy.Set(5);
    // A refused read yields the caller's default. Copying has to read the same property, so it
    // fails too and leaves the 5 alone.
    EXPECT_EQ(size.Get(-1), -1);
    EXPECT_FALSE(copy.CopyValue(size));
    EXPECT_EQ(copy.Get<int>(), 5);
}

TEST_F(PropertyHandleTest, ConnectionIsAnnouncedToTheSourceFirst) {
    EXPECT_TRUE(destination.RootProperty.ConnectSrcObject(&source));
    // Each state goes to both ends, source first, before the next state begins.
    EXPECT_THAT(TakeLog(), ElementsAre("s0<", "d0<", "s1<", "d1<", "s2<", "d2<"));
    const KFbxConnectionPoint* point = source.RootProperty.GetPage()->FindConnectionPoint(kRootPropertyId);
    EXPECT_EQ(point->GetConnections(ConnectionSide::kDestinations).At(0).type, 6);

    EXPECT_TRUE(source.RootProperty.DisconnectDstObject(&destination));
    EXPECT_THAT(TakeLog(), ElementsAre("s3>", "d3>", "s4>", "d4>", "s5>", "d5>"));
}

TEST_F(PropertyHandleTest, ImpossibleChangeIsAnnouncedAndRefusedOneStopsAtTheRequest) {
    const Handle root = destination.RootProperty;
    EXPECT_FALSE(root.ConnectSrc(root));
    // Both ends are the same object, so it hears each state twice, and the call still returns
    // false.
    EXPECT_THAT(TakeLog(), ElementsAre("d0<", "d0<", "d1<", "d1<", "d2<", "d2<"));
    EXPECT_FALSE(root.ConnectSrc(source.RootProperty.FindChild("Missing")));
    // The missing property's handle still leads to its owner, so the source is told as usual
    // although nothing can be connected.
    EXPECT_THAT(TakeLog(), ElementsAre("s0<", "d0<", "s1<", "d1<", "s2<", "d2<"));
    EXPECT_FALSE(source.RootProperty.DisconnectDstObject(&destination));
    EXPECT_THAT(TakeLog(), ElementsAre("s3>", "d3>", "s4>", "d4>", "s5>", "d5>"));
    // Here one end has no owner to tell, so the log stays empty. The chain reaches its last call
    // only if the earlier ones return false.
    EXPECT_FALSE(root.ConnectSrcObject(nullptr) || Handle().ConnectSrc(root) || Handle().DisconnectDst(root));
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(root.GetSrcCount(), 0);

    destination.refused = "d0<";
    EXPECT_FALSE(root.ConnectSrcObject(&source));
    // The source has already agreed when the destination refuses; no later state follows for
    // either.
    EXPECT_THAT(TakeLog(), ElementsAre("s0<", "d0<"));

    // Asked on the source, this logs "d0>", which the refusal of "d0<" still in force doesn't
    // match.
    EXPECT_TRUE(source.RootProperty.ConnectDst(root));
    // Matches a disconnection asked on the destination, as the next call does, so the connection
    // survives it.
    source.refused = "s3<";
    root.DisconnectAllSrcObjects();
    EXPECT_TRUE(root.IsConnectedSrcObject(&source));
}

TEST_F(PropertyHandleTest, DestroyDisconnectsOnlyThePropertyAndTellsTheOwner) {
    Handle group = Handle::CreateOnObject(&destination, "Group", DataType::kCompound);
    Handle target = Handle::Create(group, "Target", DataType::kObject);
    target.ConnectSrcObject(&source);
    group.ConnectSrcObject(&source);
    // Drops the entries from the setup so that the next check starts with the destruction.
    log.clear();

    group.Destroy();
    // Nothing is logged for Target: destroying the group leaves its child and the child's
    // connection in place.
    EXPECT_THAT(TakeLog(), ElementsAre("s3<", "d3<", "s4<", "d4<", "s5<", "d5<", "-Group"));
    EXPECT_TRUE(target.IsConnectedSrcObject(&source));
    target.Destroy();
    EXPECT_THAT(TakeLog(), ElementsAre("s3<", "d3<", "s4<", "d4<", "s5<", "d5<", "-Target"));
    EXPECT_EQ(source.RootProperty.GetDstCount(), 0);
    EXPECT_EQ(destination.RootProperty.FindHierarchical("Group|Target"), target);
}

TEST_F(PropertyHandleTest, ClassSelectsTheSameObjectsInShortAndLongLists) {
    const KFbxClassId meta_data = KFbxObjectMetaData::ClassId;
    // Runs the same checks on a short and a long list, since the results must not depend on the
    // length.
    for (const int count : {2, 40}) {
        const Handle root = Make()->RootProperty;
        // A source that is a property and not an object. It must stay out of the object counts and
        // is the one connection left at the end.
        root.ConnectSrc(Handle::CreateOnObject(Make(), "NoObject", DataType::kBool));
        std::vector<KFbxObject*> selected;
        for (int index = 0; index < count; ++index) {
            // Both kinds of object share one name, so a search by name has to use the class to
            // tell them apart.
            root.ConnectSrcObject(Make("twin"));
            root.ConnectSrcObject(selected.emplace_back(Make<KFbxObjectMetaData>("twin")));
            ASSERT_EQ(root.GetSrcObjectCountByClass(meta_data), index + 1);
        }
        EXPECT_EQ(root.GetSrcObjectCount(), 2 * count);
        // The index counts matches only: 1 is the second meta data object, though it is further
        // back in the full list.
        EXPECT_EQ(root.FindSrcObjectByClassAndName(meta_data, "twin", 1), selected[1]);
        EXPECT_EQ(root.FindSrcObjectByClassAndName(meta_data, "Twin"), nullptr);
        EXPECT_EQ(selected[1]->RootProperty.GetDstObjectByClass(KFbxObject::ClassId), root.GetOwner());

        selected[0]->Destroy();
        // Destroying a source closes the gap, so the rest move down by one. With a count of 2,
        // index 0 is now selected[1] and index 1 is past the end.
        EXPECT_EQ(root.GetSrcObjectByClass(meta_data, 0), selected[1]);
        EXPECT_EQ(root.GetSrcObjectByClass(meta_data, count - 1), nullptr);
        EXPECT_EQ(root.GetSrcObjectByClass(meta_data, -1), nullptr);

        root.DisconnectAllSrcObjectsByClass(meta_data);
        EXPECT_EQ(root.GetSrcObjectCount(), count);
        root.DisconnectAllSrcObjects();
        EXPECT_EQ(root.GetSrcCount(), 1);
    }
}

TEST_F(PropertyHandleTest, RootIsNamedAfterItsClassOrItsObject) {
    const Handle root = Make("Box")->RootProperty;
    // For a root, GetName gives the class's name and GetNameAsString the object's. Neither appears
    // in the hierarchical name of a child.
    EXPECT_STREQ(root.GetName(), "KFbxObject");
    EXPECT_EQ(root.GetNameAsString(), "Box");
    EXPECT_EQ(Handle::Create(root, "Size", DataType::kNumber).GetHierarchicalName(), "Size");
}

TEST_F(PropertyHandleTest, InvalidHandlesAnswerNeutralValues) {
    // Two ways of being invalid: a handle with nothing behind it, and one that belongs to a real
    // object but names no property.
    for (Handle none : {Handle(), source.RootProperty.FindChild("Missing")}) {
        EXPECT_FALSE(none.Set(1));
        EXPECT_EQ(none.Get(7), 7);
        EXPECT_FALSE(none.ModifyFlag(PropertyFlag::kUser, true));
        EXPECT_FALSE(none.GetChild().IsValid());
        EXPECT_FALSE(Handle::Create(none, "Child", DataType::kBool).IsValid());
        EXPECT_EQ(none.GetHierarchicalName(), "");
        EXPECT_EQ(none.GetSrcObject(), nullptr);
        EXPECT_EQ(none.GetKFCurveNode(true), nullptr);
        none.Destroy();
    }
    // The second handle has a logging owner, so the empty log shows that these calls stop before
    // notifying it.
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace zntkit
