// The start of every test program. A block of the library's own pages that is never freed is a leak that the
// leak checker can't see, since those pages aren't the C library's; so once a test is over, and every loader
// it made is gone with what it held, nothing that the library mapped may stay.
#include <gmock/gmock.h>

#include "tests/support/mapped_block_ranges.h"

namespace {

// What stays is reported only where it has changed since the test before, so that a leak fails the test that
// made it rather than every one after.
class NothingStaysMapped : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        const std::string what = zntkit::test::DescribeWhatStaysMapped();
        if (!what.empty() && what != reported_) {
            ADD_FAILURE() << "What the library mapped stays once the test is over:" << what;
        }
        reported_ = what;
    }

    std::string reported_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NothingStaysMapped);
    return RUN_ALL_TESTS();
}
