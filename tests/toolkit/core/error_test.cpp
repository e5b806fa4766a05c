/*
 * Checks an error object that holds a code and takes its text from a table given to the
 * constructor, until a text of its own replaces it. Setting a code brings the table's text back.
 */
#include "toolkit/core/error.h"

#include <gtest/gtest.h>

namespace zntkit {
namespace {

TEST(Error, TextComesFromTheTableUnlessReplaced) {
    constexpr const char* kMessages[] = {"first", nullptr};
    KError error(kMessages);
    error.SetLastErrorID(0);
    EXPECT_STREQ(error.GetLastErrorString(), "first");
    error.SetLastError(1, "custom");
    EXPECT_EQ(error.GetLastErrorID(), 1);
    EXPECT_STREQ(error.GetLastErrorString(), "custom");
    // Code 1 has a null entry, 2 lies past the table's end and -7 before its start; each gives an
    // empty text, never null, and drops "custom".
    for (int code : {1, 2, -7}) {
        error.SetLastErrorID(code);
        EXPECT_STREQ(error.GetLastErrorString(), "");
    }
    error.ClearLastError();
    EXPECT_EQ(error.GetLastErrorID(), KError::kNoError);
}

TEST(Error, CopiesKeepTheCodeAndEitherKindOfText) {
    constexpr const char* kMessages[] = {"first", "a message longer than a short string holds"};
    KError table_text(kMessages);
    table_text.SetLastErrorID(1);
    KError own_text(kMessages);
    // Code 0 has the table text "first", so a copy that kept only the code would show the wrong
    // text.
    own_text.SetLastError(0, "a text of the caller's own, longer than a short string");

    KError copy(table_text);
    EXPECT_EQ(copy.GetLastErrorID(), 1);
    EXPECT_STREQ(copy.GetLastErrorString(), kMessages[1]);
    copy = own_text;
    // Changing the source afterwards shows that the copy does not share its text.
    own_text.SetLastErrorString("changed after the copy");
    EXPECT_EQ(copy.GetLastErrorID(), 0);
    EXPECT_STREQ(copy.GetLastErrorString(), "a text of the caller's own, longer than a short string");
    copy = table_text;
    EXPECT_STREQ(copy.GetLastErrorString(), kMessages[1]);

    // A text of its own, even an empty one, stands in place of the table's until the next code.
    copy.SetLastErrorString("");
    EXPECT_EQ(copy.GetLastErrorID(), 1);
    EXPECT_STREQ(copy.GetLastErrorString(), "");
    copy.SetLastErrorString(nullptr);
    EXPECT_STREQ(copy.GetLastErrorString(), "");
    copy.SetLastErrorID(0);
    EXPECT_STREQ(copy.GetLastErrorString(), "first");
}

}  // namespace
}  // namespace zntkit
