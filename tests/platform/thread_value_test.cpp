#include "platform/thread_value.h"

#include <gtest/gtest.h>

#include <thread>

namespace zntkit::platform {
namespace {

ThreadValue first;
ThreadValue second;

TEST(ThreadValue, EachThreadAndEachValueHasItsOwn) {
    ASSERT_TRUE(first.Set(7));
    ASSERT_TRUE(second.Set(UINTPTR_MAX));
    std::uintptr_t seen_first = 1;
    std::uintptr_t seen_second = 1;
    std::thread{[&] {
        seen_first = first.Get();
        EXPECT_TRUE(second.Set(3));
        seen_second = second.Get();
    }}.join();
    EXPECT_EQ(seen_first, 0u);
    EXPECT_EQ(seen_second, 3u);
    EXPECT_EQ(first.Get(), 7u);
    EXPECT_EQ(second.Get(), UINTPTR_MAX);
}

}  // namespace
}  // namespace zntkit::platform
