#include "toolkit/core/lasting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string_view>

#include "tests/support/new_run.h"

namespace zntkit::test {
namespace {

constexpr std::string_view kEndVariable = "ZNT_END_THE_LIBRARY";

class Table {
public:
    explicit Table(bool& destroyed) : destroyed_(destroyed) {}
    ~Table() { destroyed_ = true; }

private:
    bool& destroyed_;
};

// What a run anew answers: the step that went wrong, or 0.
int EndTheLibrary() {
    bool destroyed = false;
    {
        const LibraryUse use;
        { const Lasting<Table> table{destroyed}; }
        if (destroyed) return 1;
    }
    { const Lasting<Table> table{destroyed}; }
    if (!destroyed) return 2;
    try {
        const LibraryUse late;
        return 3;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The library ends once in a process, so it ends in a process of its own.
TEST(Lasting, StaysWhileTheLibraryIsInUseAndGoesOnceItEndsForGood) {
    if (EnvironmentVariable(kEndVariable)) std::exit(EndTheLibrary());
    EXPECT_EQ(RunThisTestAnew(kEndVariable, "1"), 0);
}

}  // namespace
}  // namespace zntkit::test
