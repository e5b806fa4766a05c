// The start of every test program. A block of the library's own pages that is never freed is a leak that the
// leak checker can't see, since those pages aren't the C library's, and on Windows no leak checker looks at
// all; so once a test is over, and every loader it made is gone with what it held, no block of the allocator
// that it took may be in use any more, and nothing that the library mapped may stay. The test programs take
// the module's operators of the heap and its C library's functions of it (loader/module_heap.cpp), so that
// every block counts: a plain new, a container's storage and a C allocation as much as the library's own.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <libxml/xmlmemory.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/common/c_library_heap.h"
#include "platform/memory.h"
#include "tests/support/mapped_block_ranges.h"

namespace {

// GoogleTest keeps a copy of every result and property that a test records, as a skip, a success with a
// message or a property of the test, in blocks of the test program's allocator, until the program ends: as
// many as copies of them take, kept in arrays of their own as these are.
std::size_t CountBlocksOfRecords(const testing::TestResult& result) {
    const std::size_t before = zntkit::platform::CountBlocksInUse();
    std::vector<testing::TestPartResult> parts;
    for (int part = 0; part < result.total_part_count(); ++part) {
        parts.push_back(result.GetTestPartResult(part));
    }
    std::vector<testing::TestProperty> properties;
    for (int property = 0; property < result.test_property_count(); ++property) {
        properties.push_back(result.GetTestProperty(property));
    }
    return zntkit::platform::CountBlocksInUse() - before;
}

class NothingStays : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        blocks_at_start_ = zntkit::platform::CountBlocksInUse();
    }

    // A test that failed holds GoogleTest's records of its failures.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (const std::size_t blocks =
                zntkit::platform::CountBlocksInUse() - CountBlocksOfRecords(*test.result());
            blocks > blocks_at_start_ && !test.result()->Failed()) {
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

// GoogleTest and the C++ library keep a few records for as long as the program runs, and make them on their
// first use, which would be some test's: this thread's stack of traces and the place where it reports, the
// message of the last death test, and where the C++ library keeps each thread's own variables, as the
// exceptions in flight and the call that runs once, which come from the C allocator on Windows. Each only
// moves to a longer block later, so they are made here, before the first test.
void MakeLastingRecords() {
    try {
        throw 0;
    } catch (int) {
    }
    std::once_flag once;
    std::call_once(once, [] {});
    SCOPED_TRACE("before the first test");
    testing::TestPartResultArray results;
    const testing::ScopedFakeTestPartResultReporter reporter{
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results};
#if GTEST_HAS_DEATH_TEST
    testing::internal::DeathTest::set_last_death_test_message(std::string(64, ' '));
#endif
}

// libxml2 keeps the C library's own heap in every test program, as it does where it is a library of its own:
// on Windows it is linked in, and what it keeps between documents, as the last error that it met, would stay
// in use after whichever test made it.
void KeepLibxml2OnTheCLibrarysHeap() {
    using namespace zntkit::platform;
    xmlMemSetup(c_library::Free, c_library::Allocate, c_library::Resize, [](const char* text) -> char* {
        const std::size_t size = std::strlen(text) + 1;
        void* const copy = c_library::Allocate(size);
        return copy ? static_cast<char*>(std::memcpy(copy, text, size)) : nullptr;
    });
}

}  // namespace

int main(int argc, char** argv) {
    KeepLibxml2OnTheCLibrarysHeap();
    testing::InitGoogleMock(&argc, argv);
    MakeLastingRecords();
    testing::UnitTest::GetInstance()->listeners().Append(new NothingStays);
    return RUN_ALL_TESTS();
}
