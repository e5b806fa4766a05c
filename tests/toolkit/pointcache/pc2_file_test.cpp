/*
 * Checks awPointCache2IO against files built in memory: reading samples by index, refusing damaged
 * headers and writing a new header. Open stores the bytes under a name with a non-ASCII letter and
 * opens them for reading. One file object serves a whole test, so each Open must also clear what
 * the previous one left behind.
 */
#include "toolkit/pointcache/pc2_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

struct Pc2Test : testing::Test {
    bool Open(const std::string& bytes) { return file.Open(folder.Write("wellé.pc2", bytes), false); }

    TempFolder folder;
    awPointCache2IO file;
};

TEST_F(Pc2Test, ReadsSamplesOfTheRightSizeAndIndexOnly) {
    // 360 floats are 120 points of three coordinates.
    std::vector<float> first(360);
    std::vector<float> second(360);
    std::iota(first.begin(), first.end(), 0.5F);
    std::iota(second.begin(), second.end(), 1000.0F);
    ASSERT_TRUE(Open(Pc2File({first, second}, 10)));
    EXPECT_EQ(file.Header().start_frame, 10);

    std::vector<float> points(360);
    std::uint32_t count = 100;
    EXPECT_FALSE(file.ReadSample(0, points.data(), count));
    // The wrong count of 100 is refused and replaced by the true one, which the next reads pass
    // back in.
    EXPECT_EQ(count, 120U);
    // The later sample is read first, so the position must come from the index and not from the
    // last read.
    EXPECT_TRUE(file.ReadSample(1, points.data(), count));
    EXPECT_EQ(points, second);
    EXPECT_TRUE(file.ReadSample(0, points.data(), count));
    EXPECT_EQ(points, first);
    EXPECT_FALSE(file.ReadSample(2, points.data(), count));
}

TEST_F(Pc2Test, NeverReturnsBytesFromOutsideASample) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // The header claims the largest possible number of samples, so the index check alone lets most
    // of these through. The 18 bytes hold one sample of 12 and half of the next.
    ASSERT_TRUE(Open(Pc2HeaderBytes({1, 1, 0, 1, kMost}) + std::string(18, 'x')));
    float point[3];
    std::uint32_t count = 1;
    // Cut short; inside the header; at an offset that wraps to the first sample in 32 bits.
    for (const int index : {1, -1, 1 << 30, kMost - 1}) {
        EXPECT_FALSE(file.ReadSample(index, point, count)) << index;
    }
    EXPECT_TRUE(file.ReadSample(0, point, count));
}

TEST_F(Pc2Test, RefusesBadHeaders) {
    const std::string good = Pc2HeaderBytes({1, 4, 0, 1, 2});
    EXPECT_TRUE(Open(good));
    EXPECT_FALSE(Open(good.substr(0, 31)));
    EXPECT_FALSE(Open(std::string(good).replace(11, 1, "!")));
    const float infinity = std::numeric_limits<float>::infinity();
    // The first row has another version; each of the others spoils one field: points, rate, sample
    // count and start frame.
    for (const Pc2Header& header : {Pc2Header{2, 4, 0, 1, 2},
                                    {1, 0, 0, 1, 2},
                                    {1, 4, 0, 0, 2},
                                    {1, 4, 0, 1, 0},
                                    {1, 4, infinity, 1, 2}}) {
        EXPECT_FALSE(Open(Pc2HeaderBytes(header)));
        EXPECT_EQ(file.HasOtherVersion(), header.version != kPc2Version);
    }
    // The version follows the 12 signature bytes, so 15 bytes cut it after three of its four.
    EXPECT_FALSE(Open(good.substr(0, 15)));
    EXPECT_FALSE(file.HasOtherVersion()) << "a version cut short is no version";
    EXPECT_FALSE(file.Open(folder.Path(), false));
}

TEST_F(Pc2Test, WritesAHeader) {
    // Nothing is open yet, so there is nowhere to write.
    EXPECT_FALSE(file.WriteHeader(4, 2, 1, 24));
    ASSERT_TRUE(file.Open(folder.Path("new.pc2"), true));
    EXPECT_FALSE(file.WriteHeader(4, 2, 1, 0));
    EXPECT_TRUE(file.WriteHeader(4, 2, 1, 24));
    // The arguments are points, samples, start and rate, but the file stores the sample count
    // last. The refused rate of 0 must have left no bytes behind.
    EXPECT_EQ(folder.Read("new.pc2"), Pc2HeaderBytes({1, 4, 1, 24, 2}));
}

}  // namespace
}  // namespace zntkit::test
