/*
 * Exercises objects, their properties and object lists through the connections between them. A
 * listener, attached as a destination or as a list observer, turns what it hears into numbers, so
 * one expected sequence checks both which notices came and in what order. Taking the codes empties
 * the listener, which separates the steps of a test. Many objects live on the stack, so the order
 * of their declarations decides which end of a link is destroyed first.
 */
#include "toolkit/object/legacy/object.h"

#include <gmock/gmock.h>

#include <memory>

#include "toolkit/object/legacy/data_type.h"
#include "toolkit/object/legacy/object_list.h"
#include "toolkit/object/legacy/property.h"

namespace zntkit {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum KPropertyType;

// Handles are not valid before start-up, and a start-up left without its shut-down would carry
// over into later tests of the same process.
class OlderObject : public testing::Test {
protected:
    void SetUp() override { KPlug::StartUp(); }
    void TearDown() override { KPlug::ShutDown(); }
};

// Logs the codes of the events from its sources, and of the changes to the lists it observes.
struct Listener : KObject {
    bool OnSourceEvent(KObject&, const KObjectEvent& event) override {
        codes.push_back(static_cast<int>(event.code));
        return true;
    }
    // The answer is a vote: with agrees set to false the observed list has to drop the change it
    // was about to make.
    bool OnListChange(KGenericObjectList&, KChangeCode code, KObject*, int) override {
        codes.push_back(static_cast<int>(code));
        return agrees;
    }
    // This vote covers changes to the object's own properties, such as a rename.
    bool NotifyEvent(const KPlugEvent&) override { return agrees; }
    std::vector<int> Take() { return std::exchange(codes, {}); }

    std::vector<int> codes;
    bool agrees = true;
};

TEST_F(OlderObject, NamesAreAnnouncedAndJoined) {
    Listener listener;
    KObject object;
    object.ConnectDst(&listener);
    // Everything up to the last double colon is dropped, leaving "c:e:d", which splits at its last
    // colon into namespace "c:e" and name "d".
    object.SetFullName("a:::b::c:e:d");
    EXPECT_THAT(listener.Take(), ElementsAre(9, 13, 8, 12));
    EXPECT_STREQ(object.GetNameSpace(), "c:e");
    // Setting the full name an object already has announces nothing.
    object.SetFullName(object.GetFullName());
    EXPECT_THAT(listener.Take(), IsEmpty());
    // A blank name is replaced by "1", whereas the raw setters below keep the text as given, and
    // an empty namespace adds no colon.
    object.SetName("   ");
    EXPECT_STREQ(object.GetFullName(), "c:e:1");
    object.SetNameSpaceRaw("");
    object.SetNameRaw(" ");
    EXPECT_STREQ(object.GetFullName(), " ");
}

TEST_F(OlderObject, NamespacesAreRelativeToDestinationsOfTheOwnerType) {
    struct Nested : KObject {
        // The parent's namespace applies to the child because the parent is a destination of the
        // type named here.
        KPlugTypeId GetOwnerTypeId() const override { return KPlugTypeId::kObject; }
    } parent, child;
    parent.SetNameSpace("a:b");
    child.SetFullName("b:c:n");
    parent.ConnectSrc(&child);
    // The "b" that ends the parent's "a:b" and starts the child's "b:c" is merged, so it appears
    // once.
    EXPECT_STREQ(child.GetFullName(), "a:b:c:n");
    // The part after the double colon is taken relative to the parent, giving "a:b" plus "d"; when
    // the parent moves to "x", the child's own "d" stays.
    child.SetNameSpace("a:b::d");
    EXPECT_STREQ(child.GetFullName(), "a:b:d:n");
    parent.SetNameSpace("x");
    EXPECT_STREQ(child.GetFullName(), "x:d:n");
}

TEST_F(OlderObject, StateChangesAreStampedAndAnnounced) {
    Listener listener;
    KObject object;
    object.ConnectDst(&listener);
    EXPECT_TRUE(object.SetStateFlags(KObject::kStateActive));
    const std::uint32_t first_stamp = object.GetStamp();
    // Setting the same flags again reports no change, while adding a flag below does and also
    // raises the stamp.
    EXPECT_FALSE(object.SetStateFlags(KObject::kStateActive));
    EXPECT_TRUE(object.SetStateFlags(KObject::kStateActive | KObject::kStateMarked));
    EXPECT_GT(object.GetStamp(), first_stamp);
    object.SetStateFlags(0);
    EXPECT_THAT(listener.Take(), ElementsAre(6, 27, 27, 16, 7, 17));
}

TEST_F(OlderObject, SourceChangesReachDestinationsAndTheEventList) {
    Listener listener;
    // The event list keeps the address of this vector as its context, so the vector is declared
    // before the object and outlives it.
    std::vector<KChangeCode> changes;
    KObject object, source;
    object.ConnectDst(&listener);
    object.GetEventList().Add(&changes,
                              [](void* context, void*, KCallbackEvent* event, const KCallbackEntry&) {
                                  // The downcast relies on the list passing a connection event for
                                  // changes of sources, the only changes made here.
                                  const auto& change = static_cast<KObjectConnectionEvent&>(*event);
                                  EXPECT_TRUE(change.other.IsValid());
                                  static_cast<std::vector<KChangeCode>*>(context)->push_back(change.code);
                              });
    object.ConnectSrc(&source);
    EXPECT_EQ(object.GetSrcObject(0, KPlugTypeId::kObject), &source);
    EXPECT_EQ(object.GetSrcObject(0, KPlugTypeId::kEntity), nullptr);
    object.SetOwner(&listener);
    object.DisconnectAllButOwner();
    // The link to the owner does not count as a connection here, though it still shows up as one
    // destination.
    EXPECT_TRUE(object.IsUnconnected());
    EXPECT_EQ(object.GetDstObjectCount(KPlugTypeId::kObject), 1);
    EXPECT_THAT(listener.Take(), ElementsAre(30, 4, 33, 31, 5, 33));
    EXPECT_THAT(changes, ElementsAre(KChangeCode::kAdding, KChangeCode::kAdded, KChangeCode::kRemoving,
                                     KChangeCode::kRemoved));
}

TEST_F(OlderObject, CreatesPropertiesByTypeUnderUniqueNames) {
    KObject object;
    KProperty* first = object.CreateProperty("P", kVector4);
    // Asking for kVector4 without a data type yields a kVector property with the matching vector
    // data type.
    EXPECT_EQ(first->GetTypeNumber(), kVector);
    EXPECT_EQ(first->GetDataType(), &KDataTypeVector);
    // With the last argument true, a property that already has the name is returned as it is, even
    // though its type differs from the one asked for.
    EXPECT_EQ(object.CreateProperty("P", kBool, nullptr, false, false, nullptr, true), first);
    // Without that argument a taken name gets a number: this one becomes "P 0" and the matrix
    // below "P 1".
    EXPECT_EQ(object.CreateProperty("P", kEnum)->GetTypeNumber(), kEnum);
    EXPECT_EQ(object.FindProperty("P 0")->GetDataType(), nullptr);
    EXPECT_STREQ(object.CreateProperty("P", kMatrix)->GetName(), "P 1");
    // Double quotes are removed from names.
    EXPECT_STREQ(object.CreateProperty("a\"b", kString)->GetName(), "ab");
    EXPECT_EQ(object.CreateProperty("Q", kCharacters), nullptr);
    object.AddCapability(KObject::kCapabilityNoAnimation);
    // The fifth argument asks for an animatable property, which an object with this capability
    // refuses to create.
    EXPECT_EQ(object.CreateProperty("Q", kDouble, nullptr, false, true), nullptr);
    EXPECT_EQ(object.GetPropertyCount(), 4);
    // The four properties are "P", "P 0", "P 1" and "ab", so index 4 is one past the end.
    EXPECT_FALSE(object.DestroyPropertyAt(4));
}

TEST_F(OlderObject, DataTypesMapToTypeNumbers) {
    // The mapping is not the inverse of creation: the quaternion type maps to kVector4, yet
    // creating a kVector4 property without a data type gives kVector.
    const std::pair<const KDataType*, KPropertyType> cases[] = {{&KDataTypeFieldOfView, kDouble},
                                                                {&KDataTypeLclTranslation, kVector},
                                                                {&KDataTypeColor, kColor},
                                                                {&KDataTypeQuaternion, kVector4},
                                                                {&KDataTypeAction, kAction},
                                                                {&KDataTypeMatrixRotation, kMatrix},
                                                                {nullptr, kNone}};
    for (const auto& [data_type, type] : cases)
        EXPECT_EQ(KProperty::GetTypeNumberOfDataType(data_type), type);
}

TEST_F(OlderObject, RenamedAndClonedPropertiesAvoidTakenNames) {
    Listener object;
    for (const char* name : {"Speed", "Speed 0", "Speed 1", "Gear7", "1"})
        object.CreateProperty(name, kDouble);
    KProperty* property = object.CreateProperty("Own", kAction);
    // The renames build on each other. "Speed" is trimmed and moves past the taken "Speed 0" and
    // "Speed 1"; "Gear7" counts its own digits up; a blank name starts at "1", which is taken, and
    // ends at "2". Asking for "2" again keeps it, because a property does not collide with itself.
    for (const auto& [asked, given] :
         {std::pair{"  Speed  ", "Speed 2"}, {"Gear7", "Gear8"}, {"", "2"}, {"2", "2"}}) {
        property->SetName(asked, true);
        EXPECT_STREQ(property->GetName(), given);
    }
    // From here on the object votes against changes, so the rename has no effect.
    object.agrees = false;
    property->SetName("Refused", false);
    EXPECT_STREQ(property->GetName(), "2");

    object.GetProperty(0)->SetRange(-1.0, 1.0);
    const KProperty* clone = object.GetProperty(0)->CloneInto(&object);
    // Cloning picks names differently from renaming: "Speed 2" is free again, yet the clone
    // becomes "Speed 0 1".
    EXPECT_STREQ(clone->GetName(), "Speed 0 1");
    EXPECT_EQ(clone->GetRangeMin(), -1.0);
}

TEST_F(OlderObject, ReferencesGoWithTheirTarget) {
    using Ending = void (*)(std::unique_ptr<KObject> & owner, KObject & holder);
    // The five endings destroy the owner, destroy the target by index, release the target, destroy
    // the reference itself, or cut the links of its holder. The holder must lose the reference in
    // each case.
    const Ending endings[] = {
        [](auto& owner, auto&) { owner.reset(); },
        [](auto& owner, auto&) { owner->DestroyPropertyAt(0); },
        [](auto& owner, auto&) { owner->GetProperty(0)->Release(); },
        [](auto&, auto& holder) { holder.GetProperty(0)->Destroy(); },
        [](auto&, auto& holder) { holder.DisconnectAllButOwner(); },
    };
    for (const Ending ending : endings) {
        KObject holder;
        auto owner = std::make_unique<KObject>();
        owner->SetName("Car");
        KProperty* target = owner->CreateProperty("Speed", kDouble);
        // This alias in the owner is the first property to refer to the target, which puts the
        // holder's reference at index 1 and makes the owner hold both a target and a reference to
        // it when it goes.
        owner->CreateReferenceProperty(target, "Alias");
        KProperty* reference = holder.CreateReferenceProperty(target);
        EXPECT_STREQ(reference->GetName(), "Car.Speed");
        EXPECT_EQ(reference->GetReferencedProperty(), target);
        EXPECT_EQ(target->GetReferencingProperty(1), reference);
        ending(owner, holder);
        EXPECT_EQ(holder.GetPropertyCount(), 0);
    }
}

TEST_F(OlderObject, ReplacingItsTargetKeepsAReference) {
    KObject owner, holder;
    KProperty* first = owner.CreateProperty("A", kDouble);
    KProperty* second = owner.CreateProperty("B", kDouble);
    KProperty* reference = holder.CreateReferenceProperty(first);
    // Losing its target normally destroys a reference, so replacing the source must not pass for a
    // loss. IsReplacing is false again once the swap is done.
    EXPECT_TRUE(reference->ReplaceSrc(first, second, 0));
    EXPECT_EQ(reference->GetReferencedProperty(), second);
    EXPECT_FALSE(owner.IsReplacing(first, reference));
}

TEST_F(OlderObject, APropertyThatIsNotOwnedOutlivesItsObject) {
    KPlug source;
    auto object = std::make_unique<KObject>();
    KPropertyTemplate<int> property(*object, "Mine", nullptr, false, &source);
    // The property lives on the stack, so ownership is given up before the object is destroyed.
    // The object then only detaches it, and the property's link to its source is cut as well.
    property.SetFlag(KProperty::PropertyFlag::kOwned, false);
    object.reset();
    EXPECT_EQ(property.GetOwner(), nullptr);
    EXPECT_EQ(source.GetDstCount(), 0);
}

TEST_F(OlderObject, CopyingMatchesPropertiesByName) {
    struct Copied : KPropertyTemplate<int> {
        using KPropertyTemplate::KPropertyTemplate;
        void OnCopy(const KProperty& other) override {
            // The cast holds because each property that meets a counterpart of the same name in
            // this test is a Copied.
            SetValue(static_cast<const Copied&>(other).GetValue());
        }
    };
    KObject model, copy;
    // The copy declares its properties in the opposite order, so matching by index would give
    // copy_a the value 2. "Fov" has no counterpart and has to be created by the copy.
    Copied model_a(model, "A"), model_b(model, "B"), copy_b(copy, "B"), copy_a(copy, "A");
    model.CreateProperty("Fov", kDouble, &KDataTypeFieldOfView, true, true);
    model_a.SetValue(1);
    model_b.SetValue(2);
    copy.Copy(model, KObject::kCopyValues | KObject::kCopyAnimatables);
    EXPECT_EQ(copy_a.GetValue(), 1);
    EXPECT_EQ(copy_b.GetValue(), 2);
    ASSERT_EQ(copy.GetAnimatableCount(), 1);
    EXPECT_EQ(copy.GetAnimatable(0)->GetDataType(), &KDataTypeFieldOfView);
}

TEST_F(OlderObject, CloningMovesConnectionsInOrderAndDropsListedOnes) {
    struct Receiver : KCloneReceiver {
        void TakeClones(KObjectList& clones) override { clone = clones.GetAt(0).GetKObject(); }
        KObject* clone = nullptr;
    } receiver;
    // The order is what counts later: with "Listed" dropped, the clone has to hold first and then
    // second.
    KObject model, clone, first, listed, second, destination, feeder;
    listed.SetName("Listed");
    clone.SetFullName("ns:Clone");
    KObjectList list;
    list.Add(listed.GetHandle());
    for (KObject* source : {&first, &listed, &second})
        model.ConnectSrc(source);
    model.ConnectDst(&destination);
    model.CreateProperty("P", kDouble)->ConnectSrc(&feeder);
    const KProperty* counterpart = clone.CreateProperty("P", kDouble);

    EXPECT_TRUE(
        model.CloneInto(clone, KObject::kCloneSources | KObject::kCloneDestinations | KObject::kCloneHandOver,
                        &receiver, {nullptr, &list}));
    EXPECT_TRUE(model.IsUnconnected());
    EXPECT_THAT((std::array{clone.GetSrc(0), clone.GetSrc(1), clone.GetSrc(2)}),
                ElementsAre(&first, &second, nullptr));
    EXPECT_EQ(destination.GetSrc(0), &clone);
    // The feeder was connected to the model's property, so connections of properties move to the
    // property of the same name in the clone.
    EXPECT_EQ(counterpart->GetSrc(0), &feeder);
    EXPECT_EQ(receiver.clone, &clone);
    // After handing over, the model carries the clone's full name.
    EXPECT_STREQ(model.GetFullName(), "ns:Clone");
}

TEST_F(OlderObject, ListObserverHearsAndVetoesChanges) {
    Listener observer;
    KObjectList list;
    KObject a, b;
    list.SetObserver(&observer);
    for (KObject* object : {&a, &b, &a})
        list.Add(object->GetHandle());
    EXPECT_TRUE(list.Remove(a.GetHandle()));
    EXPECT_FALSE(list.Remove(observer.GetHandle()));
    // An accepted change gives two codes, one before and one after it: 1 and 4 for an addition, 2
    // and 5 for a removal. Removing an object that is not in the list gives none.
    EXPECT_THAT(observer.Take(), ElementsAre(1, 4, 1, 4, 1, 4, 2, 5));

    observer.agrees = false;
    EXPECT_EQ(list.SetAt(0, b.GetHandle()), -1);
    EXPECT_EQ(list.AddAll(list), 0);
    EXPECT_FALSE(list.RemoveAt(0));
    // Clearing with true would delete the listed objects, and these are on the stack, so the veto
    // has to stop the deletion too.
    list.Clear(true);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0).GetKObject(), &a);
}

TEST_F(OlderObject, ClearingAListDeletesEachReleasableObjectOnce) {
    KObjectList list, pinned;
    // A list is an object itself and can be listed in another one. Being on the stack, this one
    // must not be deleted by the clearing.
    pinned.SetPlugFlag(KPlug::Flag::kReleasable, false);
    const HdlKObject handle = (new KObject)->GetHandle();
    for (const HdlKObject item : {handle, pinned.GetHandle(), handle})
        list.Add(item);
    list.Clear(true);
    // The object was listed twice, so the second entry is a stale handle by the time the clearing
    // reaches it.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
}  // namespace zntkit
