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
    for (int code : {1, 2, -7}) {
        error.SetLastErrorID(code);
        EXPECT_STREQ(error.GetLastErrorString(), "");
    }
    error.ClearLastError();
    EXPECT_EQ(error.GetLastErrorID(), KError::kNoError);
}

}  // namespace
}  // namespace zntkit
