/*
 * Checks how single values convert between kinds, compare, and are copied and freed, and then the
 * blob, distance and date types that some of them hold. Small helpers wrap a C++ value in a
 * KFbxPropertyValue of the matching kind, so a conversion test only has to read it back as another
 * kind. One test fixes which pairs of kinds convert at all, and another what the result is. The
 * rest cover ownership, shared bytes and input that must be refused.
 */
#include "toolkit/object/property/value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "toolkit/core/time.h"
#include "toolkit/object/property/blob.h"
#include "toolkit/object/property/date_time.h"
#include "toolkit/object/property/distance.h"

namespace zntkit {
namespace {

// The kind follows from the C++ type and is the same in both calls, so the content goes in without
// a conversion.
template <class T>
KFbxPropertyValue Value(const T& content) {
    KFbxPropertyValue value(ValueKindOf<T>());
    value.Set(&content, ValueKindOf<T>());
    return value;
}

// Wrapping the characters in a KString is what selects the text kind.
KFbxPropertyValue Text(const char* text) {
    return Value(KString(text));
}

// The length comes from the view and not from a terminator, so a blob may contain zero bytes, as
// in {"\0\0", 2}.
KFbxBlob BlobOf(std::string_view bytes) {
    KFbxBlob blob;
    blob.Assign(bytes.data(), static_cast<int>(bytes.size()));
    return blob;
}

TEST(ValueConvert, ConvertsExactlyTheListedPairsOfKinds) {
    // One row per source kind, one column per destination kind.
    const char* const convertible[] = {
        "................", ".xxxxxx..xx..x..", ".xxxxxx..xx..x..", ".xxxxxx..xx..x..",
        ".xxxxxx..xx..x..", "....xx....x..x..", "....x.xx..x..x..", "....x.xx..x..x..",
        "....x...x.x..x..", ".xxxxxx..xx..x..", ".xx.x....xx..x.x", "....x.....xx.x..",
        "................", "..........x..x..", "...xx.....x...x.", "..........x....x"};
    for (int from = 0; from <= eValueDateTime; ++from) {
        // Whether text converts to a date depends on what it says, so the text source must spell a
        // valid one or the last x of its row would be missing. The other kinds do with their
        // initial content.
        const KFbxPropertyValue source = from == eValueString
                                             ? Text("01/02/2009 03:04:05.006")
                                             : KFbxPropertyValue(static_cast<KFbxValueKind>(from));
        std::string row;
        for (int to = 0; to <= eValueDateTime; ++to) {
            KFbxPropertyValue destination(static_cast<KFbxValueKind>(to));
            // Only the answer of Get is recorded here; the converted content is checked in the
            // next test.
            row += source.Get(destination.GetData(), destination.GetKind()) ? 'x' : '.';
        }
        EXPECT_EQ(row, convertible[from]) << "from kind " << from;
    }
}

TEST(ValueConvert, GivesTheExpectedValues) {
    const KTime two_seconds = KTime::FromSeconds(2);
    const KFbxDateTime date(5, 3, 2009, 0, 0, 0);
    // Fractions are cut towards zero, so -2.7 becomes -2. NaN and 1e10 have no integer and give
    // INT_MIN, yet NaN is true as a bool because it is not zero. Text is true only when it reads
    // exactly "true", and a number is taken from its start, so " 12abc" is 12 and "abc" is 0. A
    // distance becomes a number in inches: 2.54 cm is 1.0.
    const std::pair<KFbxPropertyValue, KFbxPropertyValue> cases[] = {
        {Value(true), Value(1)},
        {Value(true), Text("true")},
        {Value(false), Text("false")},
        {Value(true), Value(BlobOf("\1"))},
        {Value(7), Text("7")},
        {Value(7), Value(KFbxDouble3{7, 7, 7})},
        {Value(INT_MAX), Value(INT_MAX)},
        {Value(0x61616161), Value(BlobOf("aaaa"))},
        {Value(-2.7f), Value(-2)},
        {Value(-0.0f), Value(false)},
        {Value(std::nanf("")), Value(true)},
        {Value(std::nan("")), Value(INT_MIN)},
        {Value(1e10), Value(INT_MIN)},
        {Value(0.5), Text("0.500000")},
        {Value(0.1), Value(0.1f)},
        {Value(0.5), Value(KFbxDouble2{0.5, 0.5})},
        {Value(KFbxDouble2{1, 2}), Value(1.0)},
        {Value(KFbxDouble3{1, 2, 3}), Text("1.000000,2.000000,3.000000")},
        {Value(KFbxDouble4{1, 2, 3, 4}), Value(KFbxDouble3{1, 2, 3})},
        {Value(KFbxDouble44{{{8, 1, 2, 3}}}), Value(8.0)},
        {Text("true"), Value(true)},
        {Text("TRUE"), Value(false)},
        {Text("1"), Value(false)},
        {Text(" 12abc"), Value(12)},
        {Text("abc"), Value(0)},
        {Text("1.5e1x"), Value(15.0)},
        {Text("abc"), Value(BlobOf("abc"))},
        {Text("05/03/2009 00:00:00.000"), Value(date)},
        {Value(two_seconds), Value(2.0)},
        {Value(two_seconds), Value(two_seconds.GetTimeString())},
        {Value(BlobOf("abc")), Text("<blob>")},
        {Value(KFbxDistance(2.54f, "cm")), Value(1.0)},
        {Value(KFbxDistance(2.54f, "cm")), Text("2.540000 cm")},
        {Value(date), Text("05/03/2009 00:00:00.000")},
        {Value(KFbxDateTime()), Text("")},
    };
    // The row is taken by reference because its address minus the start of the array is the case
    // number printed on failure.
    for (const auto& row : cases) {
        const auto& [source, expected] = row;
        // The result has the kind of the expected value, which picks the conversion under test.
        // Get must succeed before the contents are compared.
        KFbxPropertyValue result(expected.GetKind());
        EXPECT_TRUE(source.Get(result.GetData(), result.GetKind()) &&
                    KFbxValueEqual(result.GetData(), expected.GetData(), expected.GetKind()))
            << "case " << &row - cases;
    }
}

TEST(ValueConvert, LeavesAloneWhatItDoesNotConvert) {
    KFbxDouble4 four{9, 9, 9, 9};
    // Three numbers are written into room for four, and the fourth keeps its 9.
    EXPECT_TRUE(Value(KFbxDouble3{1, 2, 3}).Get(&four, eValueDouble4));
    EXPECT_EQ(four, (KFbxDouble4{1, 2, 3, 9}));

    float number = 4;
    // A refused conversion must not touch the destination, so the 4 is still there.
    EXPECT_FALSE(Text("1").Get(&number, eValueFloat));
    EXPECT_EQ(number, 4);
}

TEST(Value, StartsAtZeroAndExistsOnlyForKnownKinds) {
    void* number = KFbxValueAllocate(eValueDouble);
    EXPECT_EQ(*static_cast<double*>(number), 0.0);
    // Storage from KFbxValueAllocate belongs to the caller and is given back with the same kind it
    // was allocated for.
    EXPECT_TRUE(KFbxValueFree(eValueDouble, number));
    // 0 and 16 lie just outside the known kinds, 1 to 15, on either side.
    for (const KFbxValueKind kind : {eValueUndefined, static_cast<KFbxValueKind>(16)}) {
        EXPECT_EQ(KFbxValueAllocate(kind), nullptr);
        EXPECT_FALSE(KFbxValueFree(kind, nullptr));
    }
}

TEST(Value, NanAndReferencesEqualNothing) {
    // Each value is compared with itself, at the same address, so equality cannot be answered by
    // comparing pointers first.
    for (const KFbxPropertyValue& value : {Value(std::nanf("")), KFbxPropertyValue(eValueReference)})
        EXPECT_FALSE(KFbxValueEqual(value.GetData(), value.GetData(), value.GetKind()));
}

TEST(Value, KeepsItsContentThroughCopyMoveAssignmentAndRelease) {
    const KFbxPropertyValue originals[] = {Value(true), Value(-7),        Value(2.5f),
                                           Value(0.25), Value(KTime(99)), Value(KFbxDouble3{1, 2, 3}),
                                           Text("text")};
    for (const KFbxPropertyValue& original : originals) {
        const KFbxValueKind kind = original.GetKind();
        KFbxPropertyValue copy = original;
        KFbxPropertyValue moved = std::move(copy);
        // The target starts as text, so for most rows the assignment has to change the kind as
        // well as the content.
        KFbxPropertyValue assigned(eValueString);
        assigned = moved;
        EXPECT_TRUE(KFbxValueEqual(moved.GetData(), original.GetData(), kind)) << "kind " << kind;
        EXPECT_TRUE(KFbxValueEqual(assigned.GetData(), original.GetData(), kind)) << "kind " << kind;

        // Release hands the storage to the caller and leaves the value without data, so the test
        // must free it with the kind noted at the start.
        void* released = assigned.Release();
        EXPECT_EQ(assigned.GetData(), nullptr);
        EXPECT_TRUE(KFbxValueEqual(released, original.GetData(), kind)) << "kind " << kind;
        EXPECT_TRUE(KFbxValueFree(kind, released));
    }
}

TEST(Blob, CopiesShareBytesUntilOneIsModified) {
    const KFbxBlob original = BlobOf("abc");
    KFbxBlob copy = original;
    // Equal addresses prove that the copy shares the bytes instead of duplicating them.
    EXPECT_EQ(copy.GetData(), original.GetData());
    // Asking for modifiable data gives the copy bytes of its own before the write, so the original
    // still reads "abc".
    std::memcpy(copy.GetModifiableData(), "x", 1);
    EXPECT_EQ(original, BlobOf("abc"));
    EXPECT_NE(copy, original);

    // The source is the blob's own buffer, so Assign must not lose the old bytes before it has
    // copied them: "xbc" cut to two is "xb".
    copy.Assign(copy.GetData(), 2);
    EXPECT_EQ(copy, BlobOf("xb"));
    // A size alone gives that many zero bytes, and a negative size gives an empty blob.
    EXPECT_EQ(KFbxBlob(2), BlobOf({"\0\0", 2}));
    EXPECT_EQ(KFbxBlob(-1), KFbxBlob());
}

TEST(Distance, UnitNamesIgnoreCaseAndDefaultToCentimetres) {
    const std::pair<const char*, double> cases[] = {
        {"KM", 100000}, {"Metres", 100}, {"\"", 2.54}, {"'", 30.48}, {"furlong", 1}, {"", 1}, {"m meter", 1}};
    // The factor is the number of centimetres in one unit, such as 100000 for "KM". The whole name
    // has to match: "m meter" starts with a unit but falls back to 1, like an unknown or empty
    // name.
    for (const auto& [name, centimetres] : cases)
        EXPECT_EQ(KFbxDistance(1, name).GetUnit().GetScaleFactor(), centimetres) << name;
}

TEST(DateTime, OnlyAWholeValidTextChangesTheValue) {
    KFbxDateTime date;
    ASSERT_TRUE(date.FromString("31/12/2009 23:59:59.999"));
    // The first text has 31 as its month, since the day comes first. 257 and 65536 are there
    // because they would wrap to the acceptable 1 and 0 if cut to eight and sixteen bits.
    for (const char* text : {"12/31/2009 00:00:00.000", "31/12/2009 23:59", "01/257/2009 00:00:00.000",
                             "01/01/2009 00:00:00.65536", "01-01-2009 00:00:00.000", ""}) {
        EXPECT_FALSE(date.FromString(text)) << text;
    }
    EXPECT_FALSE(date.FromString(nullptr));
    // After all the refused texts the date is still the one parsed at the start, so a failure
    // part-way leaves no fields behind.
    EXPECT_EQ(date, KFbxDateTime(31, 12, 2009, 23, 59, 59, 999));
}

}  // namespace
}  // namespace zntkit
