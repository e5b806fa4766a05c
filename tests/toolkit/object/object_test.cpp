/*
 * Checks how objects are created, named, cloned, connected and destroyed, and where their values
 * come from. Many tests use Probe, a class registered for each test's manager, whose overridden
 * hooks can fail, supply channel values or hand out a peripheral. An object without a value of its
 * own reads it from its source object or class template, so several tests change one object and
 * read another. Checks on object counts and update ids depend on exactly which calls came before.
 */
#include "toolkit/object/object.h"

#include <memory>
#include <new>

#include "tests/support/manager_fixture.h"
#include "toolkit/core/time.h"
#include "toolkit/object/content.h"
#include "toolkit/object/object_meta_data.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/object/query.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {
namespace {

// Fills in the operations that higher layers override.
class Probe : public KFbxObject {
public:
    // Shared by all probes and assigned anew by the Objects constructor, so it is meaningful only
    // inside those tests.
    static inline KFbxClassId id;
    // A one-shot switch: the next construction that reads it also turns it off.
    static inline bool fail_construction = false;

    KFbxClassId GetClassId() const override { return id; }
    KFbxPeripheral* GetPeripheral() const override { return peripheral; }

    TypedProperty<double> Level;
    // Records the force argument, which the tests see as true for the probe that fills the class
    // template and false for later ones.
    bool filled_template = false;
    std::vector<double> channels;
    KFbxPeripheral* peripheral = nullptr;

protected:
    bool ConstructProperties(bool force) override {
        filled_template = force;
        // Declared before the possible throw, so that a failure strikes an object that already has
        // a property. The default of 100 is what a probe reads when neither it nor its template
        // has been changed.
        PropertySetup(*this, force).Declare(Level, "Level", DataType::kNumber, 100);
        // The exchange resets the switch before throwing; otherwise the next probe would fail as
        // well.
        if (std::exchange(fail_construction, false)) throw std::bad_alloc();
        return true;
    }
    std::vector<double> EvaluatePropertyChannels(const KFbxPropertyHandle&, KTime) override {
        // The same channels are returned whatever the property or time, so a test sets them once
        // and evaluates properties of different types.
        return channels;
    }
};

class Objects : public ManagerTest {
protected:
    Objects() {
        // The manager is already used in this constructor, so the base fixture has to create it
        // during its own construction; SetUp would run too late.
        Probe::id =
            manager->RegisterClass("Probe", KFbxObject::ClassId, []() -> KFbxObject* { return new Probe; });
    }

    Probe* MakeProbe(const KFbxObject* source = nullptr) {
        // The cast is valid because the factory registered under Probe::id creates a Probe.
        return static_cast<Probe*>(manager->CreateObjectFrom(Probe::id, "", source));
    }
    static KFbxPropertyHandle Add(const KFbxObject* object, const char* name, DataType type) {
        return KFbxPropertyHandle::Create(object->RootProperty, name, type);
    }
};

TEST_F(Objects, ClassTemplateLastsFromFirstInstanceToLast) {
    Probe* first = MakeProbe();
    Probe* second = MakeProbe();
    EXPECT_TRUE(first->filled_template);
    EXPECT_FALSE(second->filled_template);
    first->Level.Set(1);
    EXPECT_EQ(second->Level.Get(), 100);
    // The second probe has no level of its own, so changing the template from 100 to 80 shows
    // through it. The first keeps its own 1.
    second->GetClassTemplate().FindChild("Level").Set(80.0);
    EXPECT_EQ(second->Level.Get(), 80);

    first->Destroy();
    second->Destroy();
    // The template goes with the last instance, and the edit to 80 goes with it: the next probe
    // builds a new template and reads 100 again.
    EXPECT_FALSE(Probe::id.GetClassTemplate(*manager)->IsValid());
    EXPECT_EQ(MakeProbe()->Level.Get(), 100);
}

TEST_F(Objects, FailedConstructionLeavesNothingBehind) {
    const int count = manager->GetObjectCount();
    Probe::fail_construction = true;
    EXPECT_THROW(MakeProbe(), std::bad_alloc);
    EXPECT_EQ(manager->GetObjectCount(), count);
    // Being asked to fill the template again shows that the failed attempt left no finished
    // template behind.
    EXPECT_TRUE(MakeProbe()->filled_template);
}

TEST_F(Objects, ObjectFromSourceFollowsItAndOutlivesIt) {
    Probe* source = MakeProbe();
    source->SetObjectFlag(4, true);
    const Probe* instance = MakeProbe(source);
    // Set after the instance was made, so reading 7 there means that the value is looked up
    // through the source, not copied at creation.
    source->Level.Set(7);
    EXPECT_EQ(instance->Level.Get(), 7);
    EXPECT_EQ(instance->GetTemplateObject(), source);
    EXPECT_TRUE(instance->GetObjectFlag(4));

    source->Destroy();
    // The class default is 100, so this 7 can only have come from the source, and it has to
    // outlast it.
    EXPECT_EQ(instance->Level.Get(), 7);
    EXPECT_FALSE(instance->HasTemplateObject());
}

TEST_F(Objects, CloneTypeDecidesWhetherValuesAreInherited) {
    auto* original = Make<KFbxObjectMetaData>("first");
    // Renaming makes the initial and current names differ, so the checks on the copy can tell
    // whether both were carried over.
    original->SetName("second");
    Add(original, "Note", DataType::kString).Set("text");
    KFbxObject* container = Make();

    const auto* instance = original->TypedClone(container, CloneType::kInstance);
    const auto* copy = original->TypedClone(container, CloneType::kCopy);
    // An instance sees the property added to the original. A copy made by Clone doesn't get it,
    // though it does take both names.
    EXPECT_EQ(instance->RootProperty.FindChild("Note").Get<KString>(), "text");
    EXPECT_FALSE(copy->RootProperty.FindChild("Note").IsValid());
    EXPECT_STREQ(copy->GetInitialName(), "first");
    EXPECT_STREQ(copy->GetName(), "second");
    // Each clone is connected to the container as a source in the order of creation: the instance
    // at 0, the copy at 1.
    EXPECT_EQ(container->GetSrc(1), copy);

    // The count is taken before the refused clones, to show that returning null also leaves no
    // stray object.
    const int count = manager->GetObjectCount();
    EXPECT_EQ(original->Clone(container, CloneType{0}), nullptr);
    EXPECT_EQ(container->Clone(nullptr, CloneType::kCopy), nullptr);
    EXPECT_EQ(manager->GetObjectCount(), count);
}

TEST_F(Objects, NamesSplitIntoPrefixNameSpaceAndName) {
    auto* object = Make<KFbxObjectMetaData>("a:b:Box");
    // Colons in a name mean nothing until a name space is set. Once it is "a:b", the leading
    // "a:b:" is cut off and "Box" remains.
    EXPECT_EQ(object->GetNameOnly(), "a:b:Box");
    object->SetNameSpace("a:b");
    EXPECT_EQ(object->GetNameOnly(), "Box");
    EXPECT_EQ(object->GetNameWithNameSpacePrefix(), "ObjectMetaData::a:b:Box");
    object->SetName("Elsewhere");
    // This name doesn't start with the name space, so it is returned whole.
    EXPECT_EQ(object->GetNameOnly(), "Elsewhere");
    // A null name is taken as an empty one.
    EXPECT_STREQ(Make(nullptr)->GetName(), "");

    // The cut is made after the first "::" only, so later ones stay in the name. Text without "::"
    // comes back unchanged.
    EXPECT_EQ(KFbxRemoveNameSpacePrefix("X::Y::Z"), "Y::Z");
    EXPECT_EQ(KFbxRemoveNameSpacePrefix("Cube"), "Cube");
    EXPECT_EQ(KFbxRemoveNameSpacePrefix("Model::"), "");
}

TEST_F(Objects, InitialNameSurvivesRenamesUntilSetAgain) {
    auto* object = Make<KFbxObjectMetaData>("a long initial name of the object");
    // Setting the text it already has must not lose the initial name either.
    object->SetName("a long initial name of the object");
    EXPECT_STREQ(object->GetInitialName(), "a long initial name of the object");
    // A new name taken from the current one itself.
    object->SetName(std::string_view(object->GetName()).substr(2, 4));
    object->SetName("third");
    EXPECT_STREQ(object->GetName(), "third");
    EXPECT_STREQ(object->GetInitialName(), "a long initial name of the object");

    auto* copy = Make<KFbxObjectMetaData>("copy");
    copy->SetNameSpace("kept");
    // CopyBase brings over the current and the initial name but leaves the target's name space
    // alone.
    copy->CopyBase(*object);
    EXPECT_STREQ(copy->GetName(), "third");
    EXPECT_STREQ(copy->GetInitialName(), "a long initial name of the object");
    EXPECT_EQ(copy->GetNameSpaceOnly(), "kept");

    // Setting the initial name also replaces the current one, which the copy then shows for both.
    object->SetInitialName("fresh");
    copy->CopyBase(*object);
    EXPECT_STREQ(copy->GetInitialName(), "fresh");
    EXPECT_STREQ(copy->GetName(), "fresh");
    EXPECT_EQ(object->GetNameSpaceArray(':').size(), 0u);
}

// Each setter is handed one of the object's own names, which it may be about to replace or forget.
TEST_F(Objects, NamesSetFromTheObjectsOwnNamesKeepTheirText) {
    constexpr const char* kLong = "a long initial name of the object";
    constexpr const char* kRenamed = "a long name that the object was renamed to";
    struct Case {
        const char* what;
        const char* given;
        void (*set)(KFbxObject& object);
        // SetInitialName changes both names, while SetName changes only the current one. In the
        // third case kRenamed therefore ends up as both; in the last, the current name returns to
        // kLong and the initial one was never touched.
        const char* initial;
        const char* current;
    };
    const Case cases[] = {
        {"initial name from itself", kLong, [](KFbxObject& o) { o.SetInitialName(o.GetInitialName()); },
         kLong, kLong},
        {"short initial name from itself", "box", [](KFbxObject& o) { o.SetInitialName(o.GetInitialName()); },
         "box", "box"},
        {"initial name from the current one", kLong, [](KFbxObject& o) { o.SetInitialName(o.GetName()); },
         kRenamed, kRenamed},
        {"current name from the initial one", kLong, [](KFbxObject& o) { o.SetName(o.GetInitialName()); },
         kLong, kLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* object = Make<KFbxObjectMetaData>(c.given);
        // Makes the two names differ first, so that a setter reading the wrong one would be
        // noticed.
        object->SetName(kRenamed);
        c.set(*object);
        EXPECT_STREQ(object->GetInitialName(), c.initial);
        EXPECT_STREQ(object->GetName(), c.current);
    }
}

TEST_F(Objects, UpdateIdCountsValuesAndConnections) {
    KFbxObject* object = Make();
    EXPECT_EQ(object->GetUpdateId(), -1);
    // The count starts at -1 and adding a property doesn't move it; setting the value does, giving
    // 0.
    Add(object, "Count", DataType::kInteger).Set(1);
    EXPECT_EQ(object->GetUpdateId(), 0);
    KFbxObject* source = Make();
    object->ConnectSrcObject(source);
    // Connecting raises the count to 1, and losing the connection when the source is destroyed
    // raises it to 2.
    source->Destroy();
    EXPECT_EQ(object->GetUpdateId(), 2);
}

TEST_F(Objects, UserDataAndUrlAnswerNothingUntilSet) {
    KFbxObject* object = Make();
    object->SetUserData(1, 10);
    object->SetUserData(2, 20);
    // A second value under the same key replaces the first, and a key that was never set reads as
    // 0.
    object->SetUserData(1, 30);
    EXPECT_EQ(object->GetUserData(1), 30u);
    EXPECT_EQ(object->GetUserData(3), 0u);

    // The address is stored in a property named "Url", so setting it fails until the object has
    // one.
    EXPECT_FALSE(object->SetUrl("a"));
    EXPECT_EQ(object->GetUrl(), "");
    Add(object, "Url", DataType::kUrl);
    EXPECT_TRUE(object->SetUrl("a"));
    EXPECT_EQ(object->GetUrl(), "a");
}

TEST_F(Objects, CopyPropertiesCreatesWhatIsMissingAndSkipsReferences) {
    const KFbxObject* from = Make();
    // Inner sits below a compound, so the copy has to recreate the nesting as well as the value.
    KFbxPropertyHandle::Create(Add(from, "Group", DataType::kCompound), "Inner", DataType::kInteger).Set(3);
    // A reference that must be left out, although it has an ordinary child below it.
    KFbxPropertyHandle::Create(Add(from, "Target", DataType::kObject), "Below", DataType::kInteger);
    Add(from, "Shared", DataType::kNumber).Set(2.5);
    KFbxObject* to = Make();
    // The handle is taken before the copy; reading 2.5 through it later shows that the existing
    // property was filled, not replaced.
    const KFbxPropertyHandle shared = Add(to, "Shared", DataType::kNumber);

    to->CopyPropertiesFrom(*from);
    EXPECT_EQ(to->RootProperty.FindHierarchical("Group|Inner").Get<int>(), 3);
    EXPECT_EQ(shared.Get<double>(), 2.5);
    EXPECT_FALSE(to->RootProperty.FindChild("Target").IsValid());
}

TEST_F(Objects, EvaluatePropertyUsesOnlyTheChannelsThereAre) {
    Probe* probe = MakeProbe();
    // With no channels there is nothing to write, and evaluation reports failure.
    EXPECT_FALSE(probe->EvaluateProperty(probe->Level, KTime()));

    probe->channels = {0.1, 2};
    EXPECT_TRUE(probe->EvaluateProperty(probe->Level, KTime()));
    // A single number passes through float, so the result is 0.1f and not the double 0.1. The
    // vector below keeps double precision.
    EXPECT_EQ(probe->Level.Get(), 0.1f);
    const KFbxPropertyHandle vector = Add(probe, "Vector", DataType::kVector4);
    vector.Set(KFbxDouble4{5, 6, 7, 8});
    EXPECT_TRUE(probe->EvaluateProperty(vector, KTime()));
    // Two channels overwrite the first two components, and the remaining 7 and 8 keep their old
    // values.
    EXPECT_EQ(vector.Get<KFbxDouble4>(), (KFbxDouble4{0.1, 2, 7, 8}));

    // Of the kinds that curves don't drive, pairs and blobs are done at once and the others fail.
    const struct {
        DataType type;
        bool done;
    } undriven[] = {{DataType::kVector2, true}, {DataType::kBlob, true},    {DataType::kString, false},
                    {DataType::kTime, false},   {DataType::kObject, false}, {DataType::kDistance, false}};
    for (const auto& [type, done] : undriven) {
        const KFbxPropertyHandle property =
            KFbxPropertyHandle::AddChild(probe->RootProperty, "Undriven", type);
        EXPECT_EQ(probe->EvaluateProperty(property, KTime()), done) << property.GetValueKind();
    }
    const KFbxPropertyHandle pair = Add(probe, "Pair", DataType::kVector2);
    pair.Set(KFbxDouble2{5, 6});
    EXPECT_TRUE(probe->EvaluateProperty(pair, KTime()));
    // Success here doesn't mean that channels were applied: the pair still holds 5 and 6, not 0.1
    // and 2.
    EXPECT_EQ(pair.Get<KFbxDouble2>(), (KFbxDouble2{5, 6}));
}

TEST_F(Objects, LoadContentAsksThePeripheralOnlyWhenUnloaded) {
    struct Peripheral : KFbxPeripheral {
        bool LoadContentOf(KFbxObject&) override { return agrees; }
        bool agrees = false;
    } peripheral;
    Probe* probe = MakeProbe();
    // Without a peripheral the answer is failure, even though a new probe already counts as
    // loaded, as the next call shows.
    EXPECT_EQ(probe->LoadContent(), LoadContentResult::kFailed);
    probe->peripheral = &peripheral;
    // The peripheral would refuse at this point, so this answer shows that it wasn't asked.
    EXPECT_EQ(probe->LoadContent(), LoadContentResult::kAlreadyLoaded);
    // Clearing all flags also clears the loaded mark, so the peripheral gets asked from here on.
    probe->SetObjectFlags(0);
    EXPECT_EQ(probe->LoadContent(), LoadContentResult::kFailed);
    peripheral.agrees = true;
    EXPECT_EQ(probe->LoadContent(), LoadContentResult::kLoaded);
    EXPECT_TRUE(probe->IsContentLoaded());
}

TEST_F(Objects, WeakPointersTurnNullWithTheirObject) {
    KFbxObject* object = Make();
    KFbxObject* other = Make();
    const WeakObject<KFbxObject> weak = object;
    // Kept on the heap so that it can be destroyed while other weak pointers to the same object
    // are still alive.
    auto between = std::make_unique<WeakObject<KFbxObject>>(object);
    const WeakObject<KFbxObject> copy = weak;
    WeakObject<KFbxObject> moved_on = weak;
    between.reset();
    // One pointer has gone and another now follows a different object. Neither change may detach
    // the pointers that stay, which the destruction below would reveal.
    moved_on = other;
    EXPECT_EQ(copy.Get(), object);

    object->Destroy();
    // False only if both pointers have turned null.
    EXPECT_FALSE(weak || copy);
    EXPECT_EQ(moved_on.Get(), other);
}

// Enough connections that the point keeps a view for each query.
TEST_F(Objects, QueriesTellObjectsFromProperties) {
    KFbxObject* holder = Make();
    const auto connect_three = [&] {
        holder->ConnectSrcObject(Make());
        holder->ConnectSrcObject(Make<KFbxObjectMetaData>());
        // Connects a property rather than its object, so each round adds three sources of which
        // two are objects.
        holder->RootProperty.ConnectSrc(Add(Make<KFbxObjectMetaData>(), "Value", DataType::kBool));
    };
    for (int round = 1; round <= 6; ++round) {
        connect_three();
        // The queries are repeated after each round, so an answer prepared earlier has to take in
        // the connections added since. The created query is released with Unref.
        KFbxQueryProperty* properties = KFbxQueryProperty::Create();
        EXPECT_EQ(holder->RootProperty.GetSrcCount(properties->GetFilter()), round);
        properties->Unref();
        EXPECT_EQ(holder->GetSrcCount(), 2 * round);
        int visited = 0;
        for (const KFbxObjectMetaData* source : holder->Sources<KFbxObjectMetaData>()) {
            // Among object sources, plain ones sit at even and meta data ones at odd positions. In
            // round 2 the loop should meet positions 1 and 3.
            EXPECT_EQ(source, holder->GetSrc(2 * visited++ + 1));
        }
        EXPECT_EQ(visited, round);
    }

    KFbxQuery plain;
    // This filter doesn't count as equal even to itself.
    EXPECT_FALSE(plain.GetFilter()->IsEqual(*plain.GetFilter()));
}

}  // namespace
}  // namespace zntkit
