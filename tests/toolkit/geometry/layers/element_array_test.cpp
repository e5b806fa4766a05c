/*
 * Tests the typed array behind layer elements: its bounds and kind checks, its status codes and
 * its locks. Calls report failure through a return value or a default, and GetStatus gives the
 * reason for the latest one. Bulk access goes through GetLocked and must end with Release, given
 * the same pointer and type. Each test starts from the items 10, 20 and 30.
 */
#include "toolkit/geometry/layers/element_array.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace zntkit {
namespace {

using Status = KFbxLayerElementArrayStatus;
using LockMode = KFbxLayerElementArrayLockMode;
using Ints = std::vector<int>;

class ElementArrayTest : public testing::Test {
protected:
    ElementArrayTest() { array.Assign(Ints{10, 20, 30}); }
    Ints Items() const { return {array.GetItems().begin(), array.GetItems().end()}; }

    KFbxLayerElementArrayTemplate<int> array;
};

TEST_F(ElementArrayTest, InsertsOnlyInRangeAndOfItsOwnKind) {
    EXPECT_EQ(array.InsertAt(1, 15), 1);
    EXPECT_EQ(array.Add(40), 4);
    array.SetLast(41);
    // With five items, position 5 would still append, but 6 would leave a gap.
    EXPECT_EQ(array.InsertAt(6, 0), -1);
    EXPECT_EQ(array.GetStatus(), Status::kBadValue);
    const double wrong = 1.0;
    EXPECT_EQ(static_cast<KFbxLayerElementArray&>(array).Add(&wrong, eValueDouble), -1);
    EXPECT_EQ(array.GetStatus(), Status::kKindMismatch);
    EXPECT_EQ(array.GetDataAt(0, eValueFloat), nullptr);
    // The undefined type skips the kind check that refused the float above.
    EXPECT_EQ(*static_cast<int*>(array.GetDataAt(1, eValueUndefined)), 15);
    EXPECT_EQ(Items(), (Ints{10, 15, 20, 30, 41}));
}

TEST_F(ElementArrayTest, RegrownItemsAreZeroAndBadCountsChangeNothing) {
    // Shrinking first drops 20 and 30, so the later growth shows that old values do not reappear.
    array.SetCount(1);
    array.SetCount(3);
    EXPECT_TRUE(array.Reserve(1));
    for (const int count : {-1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(array.SetCount(count));
        EXPECT_FALSE(array.Resize(count));
        EXPECT_FALSE(array.Reserve(count));
        EXPECT_EQ(array.GetStatus(), Status::kBadValue);
    }
    EXPECT_EQ(Items(), (Ints{10, 0, 0}));
}

TEST_F(ElementArrayTest, FailedReadsGiveTheTypesDefault) {
    EXPECT_EQ(array.GetAt(3), 0);
    EXPECT_EQ(array.GetAt(-1), 0);
    EXPECT_EQ(KFbxLayerElementArrayTemplate<KFbxColor>().GetLast(), KFbxColor(1, 1, 1, 1));
    EXPECT_EQ(KFbxLayerElementArrayTemplate<KFbxVector4>().GetAt(0).w, 0.0);
}

TEST_F(ElementArrayTest, FindsAfterAStartAndFlagsAMiss) {
    array.Add(10);
    EXPECT_EQ(array.Find(10), 0);
    EXPECT_EQ(array.FindAfter(0, 10), 3);
    // A miss reports the status of a missing read lock although no lock is involved; the write
    // lock taken next shows that none was left behind.
    EXPECT_EQ(array.Find(11), -1);
    EXPECT_EQ(array.GetStatus(), Status::kNoReadLock);
    EXPECT_TRUE(array.WriteLock());
}

TEST_F(ElementArrayTest, AReadLockStopsWritersOnly) {
    void* items = array.GetLocked(LockMode::kRead, eValueInt);
    array.SetAt(0, 1);
    EXPECT_EQ(array.GetStatus(), Status::kNoWriteLock);
    EXPECT_TRUE(array.EditItems().empty());
    // Reading still works under a read lock, and the value shows that the refused write changed
    // nothing.
    EXPECT_EQ(array.GetAt(0), 10);
    EXPECT_EQ(array.GetLocked(LockMode::kWrite, eValueInt), nullptr);
    EXPECT_EQ(array.GetStatus(), Status::kOppositeLockHeld);

    array.Release(&items, eValueInt);
    EXPECT_EQ(items, nullptr);
    array.EditItems()[0] = 1;
    EXPECT_EQ(Items(), (Ints{1, 20, 30}));
}

TEST_F(ElementArrayTest, AReadWriteLockStopsEverything) {
    void* items = array.GetLocked(LockMode::kReadWrite, eValueInt);
    array.SetAt(0, 1);
    EXPECT_EQ(array.GetStatus(), Status::kRefusedByAccessMode);
    // Even reads are refused now, so 0 is the type's default rather than the item, which is still
    // 10.
    EXPECT_EQ(array.GetAt(0), 0);
    EXPECT_EQ(array.GetStatus(), Status::kNoReadLock);
    EXPECT_EQ(array.GetCount(), -1);
    static_cast<int*>(items)[2] = 33;
    array.Release(&items, eValueInt);
    EXPECT_EQ(Items(), (Ints{10, 20, 33}));
}

// The old items are not kept for a caller who only writes, so that caller has to fill in all of
// them before the release.
TEST_F(ElementArrayTest, LockingForWritingAloneDiscardsTheItems) {
    void* items = array.GetLocked(LockMode::kWrite, eValueInt);
    array.Release(&items, eValueInt);
    EXPECT_EQ(Items(), (Ints{0, 0, 0}));
}

TEST_F(ElementArrayTest, AConvertedCopyIsStoredOnlyWhenItWasOpenForWriting) {
    for (const LockMode mode : {LockMode::kRead, LockMode::kReadWrite}) {
        void* copy = array.GetLocked(mode, eValueDouble);
        ASSERT_NE(copy, nullptr);
        // While the converted copy is out, the stride is that of a double; the release brings back
        // the 4 bytes of an int.
        EXPECT_EQ(array.GetStride(), 8);
        EXPECT_EQ(static_cast<double*>(copy)[1], 20.0);
        // The change is made in both modes, but after kRead it is thrown away and item 1 stays 20.
        static_cast<double*>(copy)[1] = 7.0;
        array.Release(&copy, eValueDouble);
        EXPECT_EQ(array.GetStride(), 4);
        EXPECT_EQ(Items(), (Ints{10, mode == LockMode::kRead ? 20 : 7, 30}));
    }
}

TEST_F(ElementArrayTest, RefusedBulkAccessLeavesNoLockBehind) {
    KFbxLayerElementArrayTemplate<void*> references;
    EXPECT_EQ(references.GetLocked(LockMode::kReadWrite, eValueReference), nullptr);
    // An add succeeds only without a lock, so this one and the next show that the refused requests
    // left none.
    references.Add(&array);
    EXPECT_EQ(references.GetLocked(LockMode::kRead, eValueInt), nullptr);
    EXPECT_EQ(references.Add(nullptr), 1);
    EXPECT_EQ(array.GetLocked(LockMode::kReadWrite, eValueString), nullptr);

    int foreign = 0;
    void* pointer = &foreign;
    array.Release(&pointer, eValueInt);
    EXPECT_EQ(array.GetStatus(), Status::kUnknownPointer);
    // A successful release sets the caller's pointer to null; a refused one leaves it alone.
    EXPECT_EQ(pointer, &foreign);
    EXPECT_EQ(Items(), (Ints{10, 20, 30}));
}

TEST_F(ElementArrayTest, EqualityNeedsStorageOnBothSides) {
    KFbxLayerElementArrayTemplate<int> other;
    other = array;
    EXPECT_TRUE(other.IsEqual(array));
    other.SetAt(2, 0);
    EXPECT_FALSE(other.IsEqual(array));
    // Resizing to 0 keeps the storage, so two empty arrays are equal. Clear gives the storage up,
    // and the array then does not even equal itself.
    other.Resize(0);
    array.Resize(0);
    EXPECT_TRUE(other.IsEqual(array));
    array.Clear();
    EXPECT_FALSE(array.IsEqual(array));
}

}  // namespace
}  // namespace zntkit
