// Structure and inheritance of properties, on pages that no object owns.
#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

using Handle = KFbxPropertyHandle;
using testing::ElementsAre;

// The order of the enumerators matters, because kRound is 0 and kSquare is 1, which are the
// positions of "Round" and "Square" in the item list that Declare gives. Later tests also read and
// write the bare numbers.
enum class Shape { kRound, kSquare };

struct Lamp {
    // With force set, the defaults are written even over properties that already hold another
    // value. Without it, a property that is already there keeps its value and is only bound to the
    // member.
    void Declare(const Handle& root, bool force) {
        const PropertySetup setup(root, force);
        setup.Declare(intensity, "Intensity", DataType::kNumber, 100, PropertyFlag::kAnimatable)
            .Limits(0, 200);
        setup.Declare(shape, "Shape", DataType::kEnum, Shape::kSquare)
            .Items({"Round", "Square"})
            .Label("Form");
        // The compound has to be declared before File, since Under takes the handle that this call
        // fills in. File then has the full name "Gobo|File".
        setup.Declare(gobo, "Gobo", DataType::kCompound);
        setup.Under(gobo).Declare(file, "File", DataType::kString, "none");
    }

    TypedProperty<double> intensity;
    TypedProperty<Shape> shape;
    Handle gobo;
    TypedProperty<KString> file;
};

// Every test starts with a two-page chain, in which root is an instance of class_template. Tests
// lengthen it with instances of root, or widen it with further instances of the template.
class PropertyPageTest : public testing::Test {
protected:
    PropertyPageTest() {
        lamp.Declare(root, true);
        // The push leaves the declarations and their defaults with the template. That is why
        // lamp.intensity counts as inherited right after set-up, and why further instances of the
        // template find the same properties.
        root.PushToParent();
    }
    ~PropertyPageTest() override {
        // Pages go in order of creation, template first. A test may have destroyed some already;
        // it did so through a reference into this same container, so the loop visits the very
        // handle that was used.
        for (Handle& page : pages)
            page.DestroyPage();
    }

    Handle& InstanceOf(const Handle& page) { return pages.emplace_back(Handle::CreateInstancePage(page)); }

    // Lists the full names of everything below parent, in the order of the walk. Each step passes
    // the last find back to parent, which keeps the walk inside its subtree, and an invalid handle
    // ends it.
    static std::vector<std::string> Descendants(const Handle& parent) {
        std::vector<std::string> names;
        for (Handle found = parent.GetFirstDescendant(); found.IsValid();
             found = parent.GetNextDescendant(found))
            names.push_back(found.GetHierarchicalName().CStr());
        return names;
    }

    // It has to be a deque: class_template, root and the results of InstanceOf are references to
    // its elements, and growth at the end of a deque leaves those valid. A vector could move its
    // elements and leave the references dangling.
    std::deque<Handle> pages;
    // Members are initialised in the order of declaration, so pages must stand before this
    // reference, and this one before root, which is made from it.
    Handle& class_template = pages.emplace_back(Handle::CreateTypePage("Lamp", eValueUndefined));
    Handle& root = InstanceOf(class_template);
    Lamp lamp;
};

TEST_F(PropertyPageTest, LaterInstancesBindToTheTemplateAndOwnNothing) {
    const Handle other_root = InstanceOf(class_template);
    Lamp other;
    // Since force is off, this declaration only binds the members of other to what the template
    // already offers.
    other.Declare(other_root, false);

    EXPECT_THAT(Descendants(other_root), ElementsAre("Intensity", "Shape", "Gobo", "Gobo|File"));
    EXPECT_EQ(other.file, other_root.FindHierarchical("Gobo|File"));
    EXPECT_EQ(other.file.Get(), "none");
    EXPECT_EQ(other.shape.Get(), Shape::kSquare);
    EXPECT_EQ(other.intensity.GetFlags(), PropertyFlag::kAnimatable);
    EXPECT_EQ(other.intensity.GetValueInheritType(), InheritType::kInherited);
    // The first lamp, whose declaration was forced, inherits just as the later one does.
    EXPECT_EQ(lamp.intensity.GetValueInheritType(), InheritType::kInherited);
}

TEST_F(PropertyPageTest, OnlyAForcedSetUpRestoresDefaults) {
    lamp.intensity.Set(5);
    // Declaring again without force leaves the 5 alone, while the forced call below writes 100
    // back.
    lamp.Declare(root, false);
    EXPECT_EQ(lamp.intensity.Get(), 5);
    lamp.Declare(root, true);
    EXPECT_EQ(lamp.intensity.Get(), 100);
    // Items are not appended again by a repeated declaration: after three of them there are still
    // two, not six.
    EXPECT_EQ(lamp.shape.GetEnumCount(), 2);
}

TEST_F(PropertyPageTest, WritingTheInheritedValueInheritsAgain) {
    // Set answers whether it changed anything. The inherited value is already 100 and nothing
    // overrides it, so this call has no effect.
    EXPECT_FALSE(lamp.intensity.Set(100));
    EXPECT_TRUE(lamp.intensity.Set(50));
    EXPECT_EQ(lamp.intensity.Get(), 50);
    // The override of 50 lives on the instance alone, and the template keeps its 100.
    EXPECT_EQ(class_template.FindChild("Intensity").Get<double>(), 100);

    // Writing 100 drops the override instead of storing a second 100, which counts as a change.
    // The next two lines prove it: the template moves to 80 and the instance follows, where a
    // stored 100 would have stayed.
    EXPECT_TRUE(lamp.intensity.Set(100));
    class_template.FindChild("Intensity").Set(80.0);
    EXPECT_EQ(lamp.intensity.Get(), 80);

    const double same = 80;
    // The last argument turns off the comparison with the inherited value, so an 80 equal to the
    // inherited 80 is still stored as an override.
    EXPECT_TRUE(lamp.intensity.Set(&same, eValueDouble, false));
    EXPECT_EQ(lamp.intensity.GetValueInheritType(), InheritType::kOverridden);
}

TEST_F(PropertyPageTest, InheritedValueIsComparedInTheSourcesKind) {
    // 1.7 isn't the inherited 1, though it is stored as 1.
    const Handle shape = lamp.shape;
    // The inherited 1 is compared as a double because a double is written: 1.7 differs from 1.0,
    // so an override is stored, cut to the integer 1. Writing 1.0 below matches and removes that
    // override.
    EXPECT_TRUE(shape.Set(1.7));
    EXPECT_EQ(shape.Get<int>(), 1);
    EXPECT_EQ(shape.GetValueInheritType(), InheritType::kOverridden);
    EXPECT_TRUE(shape.Set(1.0));
    EXPECT_EQ(shape.GetValueInheritType(), InheritType::kInherited);

    // As text, the inherited 0.5 reads 0.500000.
    class_template.FindChild("Intensity").Set(0.5);
    const Handle intensity = lamp.intensity;
    // The text "0.5" differs from "0.500000", so it is kept as an override although both mean the
    // same number. The exact text then removes the override, and a repeat finds nothing left to
    // change.
    EXPECT_TRUE(intensity.Set("0.5"));
    EXPECT_TRUE(intensity.IsValueModified());
    EXPECT_TRUE(intensity.Set("0.500000"));
    EXPECT_FALSE(intensity.IsValueModified());
    EXPECT_FALSE(intensity.Set("0.500000"));

    // 0.5 reads as the integer 0, but a 0 written is 0.0, which isn't what is inherited.
    for (const double before : {0.5, 7.0}) {
        // The two starting values cover both states: 0.5 is what is inherited and leaves no
        // override, while 7.0 leaves one. Writing 0 has to store an override from either.
        intensity.Set(before);
        EXPECT_TRUE(intensity.Set(0));
        EXPECT_EQ(intensity.Get<KString>(), "0.000000");
    }

    // A compound holds no value, so writing is refused and reading gives back the default that was
    // passed in.
    EXPECT_FALSE(lamp.gobo.Set(1));
    EXPECT_EQ(lamp.gobo.Get(7), 7);
}

TEST_F(PropertyPageTest, CloneSeesWhatItsSourceOverrides) {
    // The chain is now three pages long: this property, the one on root, and the one on the
    // template. Nothing on the way overrides anything yet.
    const Handle cloned = InstanceOf(root).FindChild("Intensity");
    EXPECT_FALSE(cloned.IsValueModified());
    EXPECT_FALSE(cloned.IsFlagInheritStateZero(PropertyFlag::kUser));

    lamp.intensity.Set(50);
    lamp.intensity.ModifyFlag(PropertyFlag::kUser, true);
    EXPECT_EQ(cloned.Get<double>(), 50);
    // IsValueModified looks along the chain, so the override on root makes it true here, although
    // this property itself still inherits, as the next line shows. The flag checks below make the
    // same distinction.
    EXPECT_TRUE(cloned.IsValueModified());
    EXPECT_EQ(cloned.GetValueInheritType(), InheritType::kInherited);
    EXPECT_TRUE(cloned.IsFlagInheritStateZero(PropertyFlag::kUser));
    EXPECT_EQ(cloned.GetFlagInherit(PropertyFlag::kUser, false), InheritType::kInherited);
}

TEST_F(PropertyPageTest, FlagIsOverriddenOnlyWhileItDiffers) {
    // The value is overridden on root before any flag is touched. The last check in the loop then
    // shows that a flag can be back to inherited while the value beside it is not.
    lamp.intensity.Set(50);
    const Handle cloned = InstanceOf(root).FindChild("Intensity");
    // The clone goes first, while root still has the template's flags. Each round ends with the
    // flag back at its inherited state, so the second round starts from the same position as the
    // first.
    for (const Handle& property : {cloned, Handle(lamp.intensity)}) {
        EXPECT_TRUE(property.ModifyFlag(PropertyFlag::kAnimatable, false));
        EXPECT_EQ(property.GetFlags(), 0u);
        EXPECT_TRUE(property.IsFlagInheritStateZero(PropertyFlag::kAnimatable));
        EXPECT_TRUE(property.ModifyFlag(PropertyFlag::kAnimatable, true));
        EXPECT_EQ(property.GetFlags(), PropertyFlag::kAnimatable);
        EXPECT_FALSE(property.IsFlagInheritStateZero(PropertyFlag::kAnimatable));
    }
}

TEST_F(PropertyPageTest, FlagBeyondTheThirteenReadsAsClearAndInherited) {
    const Handle added = Handle::AddChild(root, "Added", DataType::kBool);
    // The highest of the thirteen flags is 1 << 12, or 4096, and 8192 is the next bit up. Setting
    // it leaves no trace in the flags.
    added.ModifyFlag(8192, true);
    EXPECT_EQ(added.GetFlags(), 0u);
    EXPECT_FALSE(added.IsFlagInheritStateZero(8192));
    // This property was added on root and has no counterpart on the template, so 4096 reports true
    // here although nobody set it.
    EXPECT_TRUE(added.IsFlagInheritStateZero(4096));
}

TEST_F(PropertyPageTest, CloneKeepsEverythingWhenItsSourceDies) {
    // Extra exists on root but not on the template, so the clone can know it through root alone.
    Handle::AddChild(root, "Extra", DataType::kNumber, "More").SetLimits(1, 2);
    lamp.intensity.Set(50);
    const Handle clone = InstanceOf(root);
    clone.FindChild("Intensity").ModifyFlag(PropertyFlag::kUser, true);

    root.DestroyPage();
    // This comes after root is gone and must not show in the clone, where Shape still reads 1
    // further down.
    class_template.FindChild("Shape").Set(0);
    class_template.DestroyPage();

    EXPECT_THAT(Descendants(clone), ElementsAre("Intensity", "Shape", "Gobo", "Gobo|File", "Extra"));
    EXPECT_EQ(clone.FindChild("Extra").GetLabel(), "More");
    EXPECT_EQ(clone.FindChild("Extra").GetMaxLimit(), 2);
    EXPECT_EQ(clone.FindChild("Shape").Get<int>(), 1);
    EXPECT_STREQ(clone.FindChild("Shape").GetEnumValue(1), "Square");
    const Handle intensity = clone.FindChild("Intensity");
    EXPECT_EQ(intensity.Get<double>(), 50);
    // The two flags come from different places: kAnimatable was declared for the template, kUser
    // was set on the clone itself.
    EXPECT_EQ(intensity.GetFlags(), PropertyFlag::kAnimatable | PropertyFlag::kUser);
    // The 50 was inherited from root until root was destroyed, and now counts as the clone's own
    // override.
    EXPECT_EQ(intensity.GetValueInheritType(), InheritType::kOverridden);
    EXPECT_TRUE(intensity.Set(50.0));
}

TEST_F(PropertyPageTest, PageThatLivesOnForItsInstancesKeepsNoConnection) {
    const Handle other = InstanceOf(class_template);
    const Handle clone = InstanceOf(root);
    // Each of the three connections shows in a different count on the side of other: its
    // destinations, the sources of its Shape, and its own sources. The sum taken after root is
    // destroyed therefore covers them all.
    EXPECT_TRUE(root.ConnectSrc(other) && root.ConnectDst(other.FindChild("Shape")) &&
                other.ConnectSrc(root.FindChild("Intensity")));

    root.DestroyPage();
    EXPECT_EQ(other.GetDstCount() + other.GetSrcCount() + other.FindChild("Shape").GetSrcCount(), 0);
    EXPECT_TRUE(clone.ConnectSrc(other));
    // Just the new connection to clone is counted, so nothing of root's has come back.
    EXPECT_EQ(other.GetDstCount(), 1);
}

TEST_F(PropertyPageTest, ConnectedPropertiesAreFoundAgainFromEitherEnd) {
    const Handle other = InstanceOf(class_template);
    const Handle file = root.FindChild("Gobo").FindChild("File");
    // The three pairs mix the kinds of end: page root to page root, nested property to property,
    // and property to page root. The lookups below must give back exactly these handles.
    ASSERT_TRUE(root.ConnectSrc(other) && file.ConnectSrc(other.FindChild("Shape")) &&
                other.ConnectSrc(file));
    EXPECT_EQ(root.GetSrc(nullptr, 0), other);
    EXPECT_EQ(other.GetDst(nullptr, 0), root);
    EXPECT_EQ(file.GetSrc(nullptr, 0), other.FindChild("Shape"));
    EXPECT_EQ(other.FindChild("Shape").GetDst(nullptr, 0), file);
    EXPECT_EQ(other.GetSrc(nullptr, 0), file);
}

TEST_F(PropertyPageTest, WalksGoInOrderOfCreationAcrossTheChain) {
    const Handle last = Handle::AddChild(root, "Own", DataType::kBool);
    // Late is added to the template when root already exists, and root sees it all the same. The
    // walk goes by creation and not by depth, so "Gobo|Late" comes after "Own" although its parent
    // is older.
    Handle::AddChild(class_template.FindChild("Gobo"), "Late", DataType::kBool);
    // Foreign sits on a sibling instance, outside root's chain, and must not turn up in the walk.
    Handle::AddChild(InstanceOf(class_template), "Foreign", DataType::kBool);

    EXPECT_THAT(Descendants(root),
                ElementsAre("Intensity", "Shape", "Gobo", "Gobo|File", "Own", "Gobo|Late"));
    EXPECT_THAT(Descendants(lamp.gobo), ElementsAre("Gobo|File", "Gobo|Late"));
    // Siblings share a parent, so File and Late are passed over and Gobo is followed by Own.
    EXPECT_EQ(lamp.gobo.GetSibling(), last);
    EXPECT_EQ(lamp.file.GetParent(), lamp.gobo);
    for (const Handle& none : {last.GetSibling(), last.GetChild(), root.GetSibling(), root.GetParent()})
        EXPECT_FALSE(none.IsValid());
}

TEST_F(PropertyPageTest, IdsKeepTheOrderOfCreationAfterAPageInTheChainIsDestroyed) {
    const Handle clone = InstanceOf(root);
    root.DestroyPage();
    // The four additions alternate between the clone, the template and a new instance, so ids that
    // were counted separately per page would break the rising order checked below.
    const Handle first = Handle::AddChild(clone, "First", DataType::kBool);
    const Handle second = Handle::AddChild(class_template, "Second", DataType::kBool);
    const Handle third = Handle::AddChild(InstanceOf(class_template), "Third", DataType::kBool);
    const Handle fourth = Handle::AddChild(clone, "Fourth", DataType::kBool);

    EXPECT_LT(lamp.file.GetId(), first.GetId());
    EXPECT_LT(first.GetId(), second.GetId());
    EXPECT_LT(second.GetId(), third.GetId());
    EXPECT_LT(third.GetId(), fourth.GetId());
    // Second was added to the template after root was destroyed and does not reach the clone.
    // Third belongs to another instance.
    EXPECT_THAT(Descendants(clone),
                ElementsAre("Intensity", "Shape", "Gobo", "Gobo|File", "First", "Fourth"));
}

// Ids, infos and instances each run past sixteen bits, and the page still knows that its batch is open and
// that it was destroyed.
TEST_F(PropertyPageTest, CountsPastSixteenBitsLeaveTheFlagsAlone) {
    constexpr int kCount = 1 << 16;
    Handle& page = pages.emplace_back(Handle::CreateTypePage("Crowd", eValueUndefined));
    page.BeginCreateOrFind();
    Handle last;
    // The bound is inclusive, so 65537 properties are made, P0 to P65536, and the last index no
    // longer fits in sixteen bits.
    for (int i = 0; i <= kCount; ++i)
        last = Handle::AddChild(page, ("P" + std::to_string(i)).c_str(), DataType::kInteger);
    // Still open: a find takes the exact name alone.
    EXPECT_FALSE(page.FindChild("p65536", false).IsValid());
    page.EndCreateOrFind();
    // Closing the batch brings back the search that ignores case, so the same call now succeeds.
    EXPECT_EQ(page.FindChild("p65536", false), last);
    EXPECT_GT(last.GetId(), kCount);
    ASSERT_TRUE(last.Set(7));

    std::vector<Handle> instances;
    for (int i = 0; i < kCount; ++i)
        instances.push_back(Handle::CreateInstancePage(page));
    page.DestroyPage();
    // The first and the last of the 65536 instances must both still read the values and the order
    // of a page that has been destroyed.
    for (const Handle& instance : {instances.front(), instances.back()}) {
        EXPECT_EQ(instance.FindChild("P65536").Get<int>(), 7);
        EXPECT_EQ(instance.FindChild("P0").GetSibling(), instance.FindChild("P1"));
    }
    // These pages were kept out of the fixture's container, so its destructor does not reach them
    // and the test destroys them itself.
    for (Handle& instance : instances)
        instance.DestroyPage();
}

TEST_F(PropertyPageTest, FindAnswersTheOldestMatch) {
    // AddChild does not look for an existing name, so root now has two children called
    // "Intensity", of different types.
    const Handle duplicate = Handle::AddChild(root, "Intensity", DataType::kInteger);
    EXPECT_EQ(root.FindChild("Intensity"), lamp.intensity);
    EXPECT_EQ(root.FindChild("intensity", false), lamp.intensity);
    EXPECT_FALSE(root.FindChild("intensity").IsValid());
    // FindChild looks at direct children only, and File lies one level further down. A path that
    // ends in its separator, as on the next line, finds nothing either.
    EXPECT_FALSE(root.FindChild("File").IsValid());
    EXPECT_FALSE(root.FindHierarchical("Gobo|").IsValid());

    root.BeginCreateOrFind();
    // Batches do not nest: two are begun here, and the single end below is enough to close them.
    root.BeginCreateOrFind();
    EXPECT_FALSE(root.FindChild("intensity", false).IsValid());
    // While the batch is open the data type is ignored as well, so the older number property is
    // found although an integer was asked for. Once it is closed the type decides, and the
    // duplicate is found.
    EXPECT_EQ(root.FindChildOfDataType("Intensity", DataType::kInteger), lamp.intensity);
    EXPECT_EQ(root.FindChildOfDataType("Shape", DataType::kColor), lamp.shape);
    root.EndCreateOrFind();
    EXPECT_EQ(root.FindChildOfDataType("Intensity", DataType::kInteger), duplicate);
    EXPECT_EQ(root.FindChildOfDataType("intensity", DataType::kInteger, false), duplicate);

    bool found = false;
    // Create goes by name too: asked for a colour, it returns the existing enum and reports it as
    // found.
    EXPECT_EQ(Handle::Create(root, "Shape", DataType::kColor, "", true, &found), lamp.shape);
    EXPECT_TRUE(found);
}

TEST_F(PropertyPageTest, DestroyedPropertyStaysInItsPage) {
    Handle own = Handle::AddChild(root, "Own", DataType::kBool);
    own.Set(true);
    // Destroying a single property does not take it out of the page: it is still listed, found by
    // name and readable with its value.
    own.Destroy();
    lamp.gobo.Destroy();

    EXPECT_THAT(Descendants(root), ElementsAre("Intensity", "Shape", "Gobo", "Gobo|File", "Own"));
    EXPECT_EQ(root.FindChild("Own"), own);
    EXPECT_TRUE(own.Get<bool>());
    // Gobo is still there, so Create returns it and adds no second one.
    EXPECT_EQ(Handle::Create(root, "Gobo", DataType::kCompound), lamp.gobo);
}

TEST_F(PropertyPageTest, DefinitionIsSharedWithTheTemplate) {
    lamp.intensity.SetLabel("Power");
    lamp.intensity.SetMinLimit(-1);
    // The answer is the position of the new item: Round is 0, Square 1, and Oval becomes 2.
    EXPECT_EQ(lamp.shape.AddEnumValue("Oval"), 2);
    EXPECT_EQ(class_template.FindChild("Intensity").GetLabel(), "Power");
    EXPECT_EQ(class_template.FindChild("Intensity").GetMinLimit(), -1);
    EXPECT_STREQ(class_template.FindChild("Shape").GetEnumValue(2), "Oval");

    // -1 means that nothing was added, either because the name is already in the list or because
    // the property is no enum.
    EXPECT_EQ(lamp.shape.AddEnumValue("Round"), -1);
    EXPECT_EQ(lamp.intensity.AddEnumValue("Round"), -1);
    EXPECT_EQ(lamp.shape.GetEnumValue(3), nullptr);
    EXPECT_FALSE(lamp.gobo.SetMinLimit(1));
    EXPECT_FALSE(lamp.gobo.HasMinLimit());
    // Gobo was declared without a label, so its name stands in for one.
    EXPECT_EQ(lamp.gobo.GetLabel(), "Gobo");
}

TEST_F(PropertyPageTest, CompoundTypeBringsCopiesOfItsMembers) {
    const Handle range = pages.emplace_back(Handle::CreateTypePage("Range", eValueUndefined));
    Handle::AddChild(range, "From", DataType::kInteger).Set(3);
    Handle::AddChild(range, "To", DataType::kInteger);

    const Handle span = Handle::AddChild(root, "Span", KFbxTypeHandle(range.GetPage()));
    // The members were copied when Span was added, so this later 4 does not reach Span, whose From
    // stays 3.
    range.FindChild("From").Set(4);
    EXPECT_THAT(Descendants(span), ElementsAre("Span|From", "Span|To"));
    EXPECT_EQ(span.GetChild().Get<int>(), 3);
}

TEST_F(PropertyPageTest, CreateFromCopiesDefinitionFlagsAndValue) {
    lamp.shape.SetUserTag(9);
    lamp.shape.SetUserDataPtr(this);
    lamp.shape.SetMaxLimit(1);
    lamp.shape.ModifyFlag(PropertyFlag::kUser | PropertyFlag::kHidden, true);

    // The empty handle gives a page with no template behind it, so whatever the copy has must come
    // from CreateFrom.
    const Handle copy = Handle::CreateFrom(InstanceOf({}), lamp.shape);
    EXPECT_EQ(copy.GetLabel(), "Form");
    EXPECT_EQ(copy.GetUserTag(), 9);
    // The user tag is copied but the user pointer is not. Of the two flags set above, kUser
    // arrives and kHidden does not.
    EXPECT_EQ(copy.GetUserDataPtr(), nullptr);
    EXPECT_FALSE(copy.HasMinLimit());
    EXPECT_EQ(copy.GetMaxLimit(), 1);
    EXPECT_EQ(copy.GetFlags(), PropertyFlag::kUser);
    EXPECT_EQ(copy.GetEnumCount(), 2);
    EXPECT_TRUE(copy.CompareValue(lamp.shape));
}

TEST_F(PropertyPageTest, CopyingNeedsEqualTypesButComparingDoesNot) {
    const Handle real = Handle::AddChild(root, "Real", DataType::kReal);
    // Both types hold a number, but they are not the same type, so the value is not copied.
    // Comparing works across them and turns true once both are 100.
    EXPECT_FALSE(real.CopyValue(lamp.intensity));
    EXPECT_FALSE(real.CompareValue(lamp.intensity));
    real.Set(100);
    EXPECT_TRUE(real.CompareValue(lamp.intensity));

    const Handle pair = Handle::AddChild(root, "Pair", DataType::kVector2);
    // Equal types are not always enough: a two-number vector can be neither copied nor compared,
    // even with itself.
    EXPECT_FALSE(pair.CopyValue(pair));
    EXPECT_FALSE(pair.CompareValue(pair));
}

}  // namespace
}  // namespace zntkit
