/*
 * Checks the wide string class, its printf-like formatting, the conversions between UTF-8, local
 * and wide text, and the error type that carries formatted messages. Failures are mostly reported
 * through return values, and the tests also look at what a failed call leaves behind.
 */
#include "toolkit/pointcache/text/aw_string.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/pointcache/text/aw_error.h"

namespace zntkit::awString {
namespace {

TEST(IStringTest, TheNarrowCopyFollowsEditsAndEncodings) {
    IString text = fromUtf8(
        "\xEF\xBB\xBF"
        "A中");
    EXPECT_STREQ(text.utf8Text(), "A中");
    // The local encoding has no such character and puts a question mark in its place.
    EXPECT_STREQ(text.narrowText(Encoding::kLocal), "A?");
    // This edit goes through a reference, so the narrow text made before it must not be handed out
    // again.
    text[0] = u'/';
    EXPECT_STREQ(text.narrowText(Encoding::kLocal), "/?");
    text.prepend(u"//");
    text.append(u'/');
    // All three leading slashes go, while the one at the end stays.
    text.trimLeading(u'/');
    EXPECT_STREQ(text.utf8Text(), "中/");
}

TEST(IStringTest, SearchesComparesAndCuts) {
    IString text = u"abcb";
    EXPECT_EQ(text.find(u'b'), 1U);
    EXPECT_EQ(text.findLast(u'b'), 3U);
    // The search runs backwards from index 2, so the match at 3 is not considered.
    EXPECT_EQ(text.findLast(u"b", 2), 1U);
    EXPECT_EQ(text.find(u""), kNotFound);
    EXPECT_LT(IString(u"ab").compare(text), 0);
    EXPECT_THROW(text.substring(5), std::out_of_range);
    EXPECT_GE(text.setCapacity(100), 100U);
    // Shrinking stops at the text itself, whose four characters must survive.
    EXPECT_LT(text.setCapacity(4), 100U);
    EXPECT_EQ(text, u"abcb");
    EXPECT_NO_THROW(IString().erase(3, 1));
}

TEST(IStringTest, FormatsAsPrintfDoesAndRefusesUnsuitableArguments) {
    IString text;
    EXPECT_EQ(text.format("%s=%d", {"a", 5}), 3U);
    EXPECT_EQ(text.format("%s", {5}), kNotFound);
    EXPECT_EQ(text.format("%d"), kNotFound);
    EXPECT_EQ(text.format("%s", {""}), kNotFound);
    // The wrong type, the missing argument and the empty result all failed, and none of them
    // changed the text.
    EXPECT_EQ(text, u"a=5");
    text.format(u"%-4S|%3.1s|%c%C|%05d|%X|%+.2f|%g|100%%", {u"é", "xy", 'c', u'中', -42, -2, 1.5, 1e-7});
    EXPECT_STREQ(text.utf8Text(), "é   |  x|c中|-0042|FFFFFFFE|+1.50|1e-07|100%");

    char16_t buffer[5];
    EXPECT_EQ(formatWide(buffer, u"%d", {123}), 3);
    EXPECT_EQ(formatWide(buffer, u"%d", {1234}), -1);
}

TEST(CharsetTest, MeasuresWithoutABufferAndRefusesOneTooSmall) {
    char16_t wide[2];
    char narrow[4];
    bool lossless = true;
    // Without a buffer the needed length is returned, not counting a terminator. The byte order
    // mark is dropped unless the last argument asks to keep it.
    EXPECT_EQ(wideFromUtf8("\xEF\xBB\xBFxyz"), 3U);
    EXPECT_EQ(wideFromUtf8("\xEF\xBB\xBFxyz", {}, true), 4U);
    EXPECT_EQ(wideFromLocal("xyz", wide), 0U);
    // Three bytes and the terminator exactly fill the buffer.
    EXPECT_EQ(utf8FromWide(u"中", narrow), 3U);
    EXPECT_STREQ(narrow, "中");
    // The second character takes two wide units but becomes a single question mark.
    EXPECT_EQ(localFromWide(u"a\U0001F600", narrow, &lossless), 2U);
    EXPECT_STREQ(narrow, "a?");
    EXPECT_FALSE(lossless);
}

TEST(AwErrorTest, OnlyAFormatIsFormatted) {
    EXPECT_FALSE(awUtil::Error(10, "").message);
    EXPECT_EQ(*awUtil::Error(1, "code %d", {7}).message, u"code 7");
    // Ready text is taken as it is, so percent signs in it are harmless.
    EXPECT_EQ(*awUtil::Error(14, IString(u"%1 is %s")).message, u"%1 is %s");
}

}  // namespace
}  // namespace zntkit::awString
