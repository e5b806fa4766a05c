// The start of every test program. A block of the library's own pages that is never freed is a leak that the
// leak checker can't see, since those pages aren't the C library's, and on Windows no leak checker looks at
// all; so once a test is over, and every loader it made is gone with what it held, no block of the allocator
// that it took may be in use any more, and nothing that the library mapped may stay.
#include <gmock/gmock.h>

#include "platform/memory.h"
#include "tests/support/mapped_block_ranges.h"

namespace {

class NothingStays : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        blocks_at_start_ = zntkit::platform::CountBlocksInUse();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        if (const std::size_t blocks = zntkit::platform::CountBlocksInUse(); blocks > blocks_at_start_) {
            ADD_FAILURE() << "Blocks of this program's allocator stay in use once the test is over: "
                          << blocks - blocks_at_start_ << " more than when it began";
        }
        // What stays mapped is reported only where it has changed since the test before, so that a leak
        // fails the test that made it rather than every one after.
        const std::string what = zntkit::test::DescribeWhatStaysMapped();
        if (!what.empty() && what != reported_) {
            ADD_FAILURE() << "What the library mapped stays once the test is over:" << what;
        }
        reported_ = what;
    }

    std::size_t blocks_at_start_ = 0;
    std::string reported_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NothingStays);
    return RUN_ALL_TESTS();
}
