/*
 * Checks the string class from its invalid state through growth, comparison, search and editing to
 * the helpers for optional heap strings. An invalid string, such as one made from null, reads as
 * empty but differs from a valid empty one: appending keeps it invalid, while assigning text or
 * clearing makes it valid. Searches and substrings clip or give fixed answers for indexes out of
 * range.
 */
#include "toolkit/core/string.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

constexpr const char* kNull = nullptr;

TEST(String, InvalidStateSpreadsAndEndsWithAssignment) {
    KString invalid = kNull;
    EXPECT_EQ(invalid, "");
    invalid += "text";
    const KString abc = "abc";
    // Mid(4) starts beyond the end of "abc" and is invalid, whereas Mid(3) starts exactly at the
    // end and is a valid empty string, as the next loop checks.
    for (const KString& result :
         {invalid, invalid + "a", abc + invalid, abc + kNull, KString(abc, invalid), invalid.Left(0),
          invalid.Upper(), invalid.Trim(), abc.Mid(4), KString(kNull, 2), KString(abc) += kNull,
          KString(abc).Append("x", 0), KString('x', std::size_t{1} << 31)}) {
        EXPECT_FALSE(result.IsValid());
        EXPECT_STREQ(result.CStr(), "");
    }
    for (const KString& result : {abc.Mid(3), KString('x', 0), KString(invalid).Clear(),
                                  KString(invalid) = "", KString() + std::string_view()}) {
        EXPECT_TRUE(result.IsValid());
        EXPECT_TRUE(result.IsEmpty());
    }
}

TEST(String, GrowsCopiesAndMovesAtEveryLength) {
    KString text;
    std::string expected;
    // One character is added per round, so lengths 1 to 93 are tried, and the doubled strings
    // reach 186.
    for (char c = '!'; c < '~'; ++c) {
        text += c;
        expected += c;
        KString copy = text;
        KString moved = std::move(copy);
        KString other = "short";
        other.Swap(moved);
        other.Swap(other);
        ASSERT_EQ(other.View(), expected);
        ASSERT_EQ(moved, "short");
        other += other;
        ASSERT_EQ(other.View(), expected + expected);
        // The source lies inside the string's own buffer, so assignment must not release or
        // overwrite that buffer before copying from it.
        other = other.CStr() + 1;
        ASSERT_EQ(other.View(), expected.substr(1) + expected);
    }
    KReleaseStringAllocator();
    EXPECT_TRUE(text.Clear().IsEmpty());
}

TEST(String, FormatsNumbers) {
    EXPECT_EQ(KString(INT32_MIN), "-2147483648");
    EXPECT_EQ(KString(1.5F), "1.500000");
    // A sign, 309 digits, the point and six decimals make 317.
    EXPECT_EQ(KString(-1.7e308).GetLength(), 317);
    EXPECT_EQ("n" + KString("o") + '.' + 12, "no.12");
}

TEST(String, ComparesUnsignedBytesUpToTheFirstNul) {
    // As a signed char, 0xE9 would be negative and sort before z.
    EXPECT_EQ(KString("\xE9").Compare("z"), 1);
    EXPECT_EQ(KString("ab").Compare("abc"), -1);
    EXPECT_EQ(KString().Compare(kNull), 0);
    EXPECT_EQ(KString("Node").CompareNoCase("nODE"), 0);
    EXPECT_LT(KString("a").CompareNoCase("B"), 0);

    const KString with_nul("a\0b", 3);
    EXPECT_EQ(with_nul.GetLength(), 3);
    // The length counts the NUL, but equality and the hash both stop there, so the string matches
    // "a".
    EXPECT_TRUE(std::unordered_set<KString>{"a"}.contains(with_nul));
}

TEST(String, SearchesHaveFixedAnswersAtTheirEdges) {
    KString text = "abcabc";
    EXPECT_EQ(text.Find("bc", 2), 4);
    // A null pattern gives 0 even though the search starts at 3.
    EXPECT_EQ(text.Find(kNull, 3), 0);
    EXPECT_EQ(text.FindOneOf("cb", 3), 4);
    EXPECT_EQ(text.FindOneOf(kNull), -1);
    EXPECT_EQ(text.FindChar('a', 99), -1);
    // The terminator is found at the length, even from a start beyond it.
    EXPECT_EQ(text.FindChar('\0', 99), 6);
    EXPECT_EQ(text.ReverseFind('a'), 3);
    text[-1] = 'x';
    EXPECT_EQ(text[6], '\0');
}

TEST(String, SubstringsAreClipped) {
    const KString text = "abcdef";
    // Start plus count would wrap round to 0 here, so the count has to be clipped against the
    // remaining length.
    EXPECT_EQ(text.Mid(2, SIZE_MAX - 1), "cdef");
    EXPECT_EQ(text.Right(2), "ef");
    EXPECT_EQ(text.Right(9), text);
    EXPECT_EQ(KString("x").Append("0123456789", 4).Append("y", 9), "x0123y");
    EXPECT_EQ(KString("  a  ").Trim(TrimMode::kTrailing), "  a");
    EXPECT_EQ(KString("  a  ").Trim(TrimMode::kLeading), "a  ");
    EXPECT_EQ(KString("\t a\r\n").Trim(), "a");
    EXPECT_EQ(KString("a1\xE9").Upper(), "A1\xE9");
}

TEST(String, ReplacesOnlyBelowTheIndexLimit) {
    KString text = "abcb";
    EXPECT_TRUE(text.ReplaceFirst("b", "xyz"));
    EXPECT_EQ(text, "axyzcb");
    EXPECT_FALSE(text.ReplaceFirst("a", "", 1));
    // The match at index 4095 is replaced; the one at 4096 lies at the limit and is not.
    EXPECT_TRUE((KString('a', 4095) + "b").ReplaceFirst("b", "longer"));
    EXPECT_FALSE((KString('a', 4096) + "b").ReplaceFirst("b", "c"));
}

TEST(String, TokensAreNeverEmpty) {
    const KString text = ",a,,b,";
    // Adjacent separators and those at the ends produce no tokens, which leaves a and b.
    EXPECT_EQ(text.GetTokenCount(","), 2);
    EXPECT_EQ(text.GetToken(1, ","), "b");
    EXPECT_EQ(text.GetToken(2, ","), "");
    EXPECT_EQ(text.GetToken(-1, ","), "");
}

TEST(String, OptionalHeapStringExistsOnlyWithText) {
    KString* string = KStringCreateIfNull(nullptr);
    *string = "a";
    // Neither call replaces or frees a string that holds text, so the same pointer comes back.
    EXPECT_EQ(KStringDeleteIfEmpty(KStringCreateIfNull(string)), string);
    string->Clear();
    // The cleared string is deleted here and the shared empty one stands in for it; the pointer
    // must not be used afterwards.
    EXPECT_EQ(*KStringGetStaticEmptyIfNull(KStringDeleteIfEmpty(string)), "");
}

}  // namespace
}  // namespace zntkit
