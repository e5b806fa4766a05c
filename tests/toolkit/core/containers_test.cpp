/*
 * Exercises the containers: arrays of fixed and run-time item size, an array of owned pointers, a
 * string list, sorted maps and a tree map. The tests work on small hand-traced contents and look
 * at counts, capacities and return values as well as items. Two themes recur: an index or size out
 * of range must leave the contents whole, and an item taken from a container must survive being
 * inserted into it again. The sorted map is run beside a standard multimap instead, which serves
 * as its model.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "toolkit/core/array.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/sorted_map.h"
#include "toolkit/core/string_list.h"
#include "toolkit/core/tree_map.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

std::vector<int> ItemsOf(const KBaseArray<int>& array) {
    return {array.begin(), array.end()};
}

TEST(Array, InsertsClampAndRemovalsCloseTheGap) {
    KBaseArray<int> array;
    for (int item : {1, 2, 3})
        array.Append(item);
    EXPECT_EQ(array.InsertAt(100, 4), 3);
    // The item comes from the array itself while its first four places are full, so the value 4
    // must outlast both the move to a larger block and the shift of the items behind index 1.
    EXPECT_EQ(array.InsertAt(1, array[3]), 1);
    const KBaseArray<int> copy = array;
    EXPECT_EQ(array.RemoveAt(2), 2);
    // Four items are left, so index 4 is just past the end; the answer is 0 and nothing moves.
    EXPECT_EQ(array.RemoveAt(4), 0);
    EXPECT_THAT(ItemsOf(array), ElementsAre(1, 4, 3, 4));
    EXPECT_THAT(ItemsOf(copy), ElementsAre(1, 4, 2, 3, 4));
    // Of equal items the first is found: 4 stands at 1 and at 3.
    EXPECT_EQ(array.Find(4), 1);
    EXPECT_EQ(array.Find(2), -1);
}

TEST(Array, GrowthNeverShowsStaleItems) {
    KBaseArray<int> array;
    for (int item : {1, 2, 3, 4})
        array.Append(item);
    array.RemoveAt(3);
    // Reserving less than the count cuts the array to two items. The 3 and the removed 4 may still
    // lie in the block, so SetCount and AddZeroed have to clear the places they bring back.
    array.Reserve(2);
    array.SetCount(3);
    array.AddZeroed(2);
    EXPECT_THAT(ItemsOf(array), ElementsAre(1, 2, 0, 0, 0));
}

TEST(Array, NegativeAndOversizedRequestsChangeNothing) {
    KBaseArray<int> array;
    array.Append(7);
    // 1 << 29 ints take 2^31 bytes, one more than an int can count, so the limit is on bytes and
    // not only on items.
    for (int count : {-1, INT32_MIN, 1 << 29, INT32_MAX}) {
        EXPECT_FALSE(array.SetCount(count));
        EXPECT_FALSE(array.AddZeroed(count));
        EXPECT_EQ(array.Reserve(count), -1);
    }
    // Only an index past the end is clamped; a negative one is refused.
    EXPECT_EQ(array.InsertAt(-1, 8), -1);
    EXPECT_THAT(ItemsOf(array), ElementsAre(7));
}

TEST(Array, CountingUpOneByOneReallocatesRarely) {
    KBaseArray<int> array;
    int reallocations = 0;
    for (int count = 1; count <= 1024; ++count) {
        const int capacity = array.GetCapacity();
        array.SetCount(count);
        reallocations += array.GetCapacity() != capacity;
    }
    // The capacity doubles from 4 up to 1024: 4, 8, 16 and so on are the powers 2^2 to 2^10, nine
    // in all.
    EXPECT_EQ(reallocations, 9);
}

TEST(Array, RoomComesInWholeBlocksOfFourItems) {
    KBaseArray<int> bulk;
    bulk.SetCount(3);
    EXPECT_EQ(bulk.GetCapacity(), 4);
    // Doubling 4 would give 8, which is too few for nine items, so the request itself is rounded
    // up to three blocks of four.
    bulk.SetCount(9);
    EXPECT_EQ(bulk.GetCapacity(), 12);
    bulk.Append(4);
    EXPECT_EQ(bulk.GetCapacity(), 12);

    KBaseArray<int> single;
    single.Append(1);
    EXPECT_EQ(single.GetCapacity(), 4);
    for (int item = 0; item < 4; ++item)
        single.Append(item);
    EXPECT_EQ(single.GetCapacity(), 8);
}

TEST(Array, RunTimeSizedArrayCanInsertItsOwnItem) {
    // Each item is three bytes, two letters and the closing zero, and is handed over by address.
    KBaseArray<KBaseArraySize> array(KBaseArraySize{3});
    for (const char* item : {"aa", "bb", "cc", "dd"})
        array.Append(item);
    // The address points into the array, whose four places are full, so the bytes of "cc" must be
    // kept while the block grows and every item moves up by one.
    array.InsertAt(0, array.GetAt(2));
    EXPECT_STREQ(static_cast<const char*>(array.GetAt(0)), "cc");
    EXPECT_STREQ(static_cast<const char*>(array.GetAt(4)), "dd");
    EXPECT_EQ(array.GetAt(5), nullptr);
}

TEST(Array, DeletesOwnedObjectsFromLastToFirst) {
    struct Logged {
        std::vector<int>& log;
        int id;
        ~Logged() { log.push_back(id); }
    };
    std::vector<int> log;
    // This object lives on the stack, so it must leave the array before DeleteObjectsAndFree
    // deletes what is still there. It is declared after the log because its own destructor writes
    // to it.
    Logged outsider{log, 0};
    KPointerArray<Logged*> array;
    for (Logged* item : {new Logged{log, 1}, &outsider, static_cast<Logged*>(nullptr), new Logged{log, 2}})
        array.Append(item);
    EXPECT_TRUE(array.RemovePointer(&outsider));
    EXPECT_FALSE(array.RemovePointer(&outsider));
    // What remains is 1, null and 2; the null is passed over and adds nothing to the log.
    array.DeleteObjectsAndFree();
    EXPECT_THAT(log, ElementsAre(2, 1));
    EXPECT_EQ(array.GetCapacity(), 0);
}

// A count whose bytes wrap around would have been a small block taken for a huge one.
TEST(HookAllocator, CountWhoseBytesOverflowIsRefused) {
    // Eight bytes, were the product to wrap.
    EXPECT_THROW(static_cast<void>(HookAllocator<std::uint64_t>{}.allocate(SIZE_MAX / 8 + 2)),
                 std::bad_alloc);
}

TEST(StringList, TextFormKeepsEmptyItemsExceptTheLast) {
    const struct {
        const char* text;
        int count;
        const char* joined;
    } cases[] = {{"a~~b", 3, "a~~b"}, {"a~", 1, "a"}, {"~a", 2, "~a"}, {"", 0, ""}};
    for (const auto& [text, count, joined] : cases) {
        KStringList list = {"old"};
        // The result is the index of the last item, or 0 for an empty list. The old item must be
        // gone.
        EXPECT_EQ(list.SetText(text), std::max(count - 1, 0));
        EXPECT_EQ(list.GetCount(), count);
        // The mark in front shows that GetText appends to the string it is given.
        KString out = ">";
        list.GetText(out);
        EXPECT_EQ(out, KString(">") + joined);
    }
}

TEST(StringList, FindsExactlyAndChecksIndices) {
    KStringList list = {"a", "B"};
    // An index past the end is clamped to 2. "B" at index 1 differs only in case, so an inexact
    // search would miss the reference 42.
    EXPECT_EQ(list.InsertAt(9, "b", 42), 2);
    EXPECT_EQ(list.GetReferenceAt(list.FindIndexOf("b")), 42U);
    EXPECT_FALSE(list.SetStringAt(3, "x"));
    EXPECT_FALSE(list.SetStringAt(-1, "x"));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.FindIndexOf("a"), -1);
    EXPECT_EQ(list.GetStringAt(2), "");
}

TEST(SortedMap, AgreesWithAnOrderedMultimap) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(1);
    KSortedPtrMap<int> map;
    std::multimap<std::uint64_t, int> model;
    // Values start at 1 because Find answers 0 for an absent key.
    for (int value = 1; value <= 2000; ++value) {
        // 2,000 values over 500 keys make many duplicates. The multimap keeps equal keys in order
        // of insertion and lower_bound gives the first, so the map has to do the same.
        const std::uint64_t key = random() % 500;
        map.Add(key, value);
        model.emplace(key, value);

        const std::uint64_t sought = random() % 500;
        const auto expected = model.lower_bound(sought);
        const bool present = model.contains(sought);
        int index = 0;
        ASSERT_EQ(map.Find(sought, &index), present ? expected->second : 0);
        ASSERT_EQ(index, present ? std::distance(model.begin(), expected) : -1);
        if (present && value % 50 == 0) {
            ASSERT_EQ(map.GetFromIndex(index), expected->second);
            // Remove takes one entry, the first of its equals, just as erasing by iterator does in
            // the model.
            ASSERT_TRUE(map.Remove(sought));
            model.erase(expected);
        }
    }
    EXPECT_EQ(map.GetFromIndex(map.GetCount()), 0);
}

TEST(SortedMap, NamesIgnoreCaseUntilToldOtherwise) {
    KSortedNameMap<int> map;
    map.Add("Node", 1);
    map.Add("alpha", 2);
    map.Add("zero", 0);
    EXPECT_EQ(map.Find("node"), 1);
    // An entry whose value is 0 cannot be told from an absent one, so Remove answers false.
    EXPECT_FALSE(map.Remove("zero"));
    // The switch must also sort the entries again: without case "alpha" comes before "Node", but
    // by bytes 'N' (0x4E) comes before 'a' (0x61), so "Node" moves to index 0.
    map.SetCaseSensitive(true);
    EXPECT_EQ(map.Find("node"), 0);
    KString key;
    EXPECT_EQ(map.GetFromIndex(0, &key), 1);
    EXPECT_EQ(key, "Node");
}

TEST(TreeMap, InsertKeepsThePresentValue) {
    KMapTree tree;
    const auto [node, inserted] = tree.Insert(2, 20);
    EXPECT_TRUE(inserted);
    tree.Insert(1, 10);
    // A second insert under a present key hands back the same node and drops the 99.
    EXPECT_EQ(tree.Insert(2, 99), std::pair(node, false));
    EXPECT_EQ(node->second, 20U);
    tree.Remove(node);
    EXPECT_EQ(tree.Find(2), nullptr);
    EXPECT_EQ(tree.GetCount(), 1);
}

}  // namespace
}  // namespace zntkit
