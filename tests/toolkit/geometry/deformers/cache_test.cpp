/*
 * Checks how KFbxCache opens and reads point caches in the PC2 and channel formats, and how a
 * vertex cache deformer holds on to one. Files are written to a temporary folder, opened through
 * the fixture's Open and read back one point at a time into a shared buffer. Failures are judged
 * by the return value and often also by the last error text, which stays on the cache object until
 * it is cleared or replaced. A cache must be opened before its channels or samples can be used.
 */
#include "toolkit/geometry/deformers/cache.h"

#include "tests/support/point_cache_builder.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"

namespace zntkit {
namespace {

using Point = std::array<double, 3>;

class CacheTest : public SceneLayerTest {
protected:
    // Format and names have to be set before opening. Calling it again on an open cache still
    // succeeds, whatever names are given.
    bool Open(KFbxCacheFileFormat format, TextView relative, TextView absolute) {
        cache->SetCacheFileFormat(format);
        cache->SetCacheFileName(relative, absolute);
        return cache->OpenFileForRead();
    }
    std::string LastError() const { return cache->GetError().GetLastErrorString(); }

    test::TempFolder folder;
    KFbxCache* cache = Make<KFbxCache>();
    // Room for exactly one point, so a read that wrongly accepted a larger count would write past
    // its end.
    Point point{};
};

TEST_F(CacheTest, Pc2WithADeadAbsoluteNameOpensByItsRelativeName) {
    const std::string path = folder.Write("WAVE.PC2", test::Pc2File({{1, 2, 3}, {4, 5, 6}}, 10));
    // The relative name is taken from the current directory, the base against which the cache is
    // expected to find it once the absolute name fails.
    const KString relative = KFbxGetRelativeFilePath(WithTrailingSeparator(KFbxGetCurrentDirectory()), path);
    ASSERT_TRUE(Open(KFbxCacheFileFormat::kPC2, relative, "Z:\\gone\\WAVE.PC2"));
    EXPECT_TRUE(Open(KFbxCacheFileFormat::kPC2, "", "")) << "it is open already";

    EXPECT_EQ(cache->GetPC2StartFrame(), 10.0);
    // PC2 data has no named channels, so any name gives index 0.
    EXPECT_EQ(cache->GetChannelIndex("any"), 0);
    ASSERT_TRUE(cache->ReadPC2Data(1, point.data(), 1));
    EXPECT_EQ(point, (Point{4, 5, 6}));

    // Valid samples are 0 and 1, with one point each. The pairs try a sample past the end, a
    // negative one, a count above the stored points, a negative count and one big enough to
    // overflow a byte size held in 32 bits.
    for (const auto& [sample, count] : {std::pair{2, 1}, {-1, 1}, {0, 2}, {0, -1}, {0, 0x7FFF'FFFF}}) {
        // Without clearing, the text left by the previous pair would satisfy the check even if
        // this read reported nothing.
        cache->GetError().ClearLastError();
        EXPECT_FALSE(cache->ReadPC2Data(sample, point.data(), count));
        EXPECT_EQ(LastError(), "Error reading sample data");
    }
    EXPECT_FALSE(cache->Read(0, KTime(), point.data(), 1));
    EXPECT_EQ(LastError(), "Invalid/unspecified cache format");
}

TEST_F(CacheTest, ChannelsGiveTheirSamplesByTime) {
    const test::ChannelCache channels{
        .channels = {
            {"floats", {{0, {0, 0, 0}}, {6000, {2, 4, 6}}}, "FloatVectorArray", 6000},
            {"doubles", {{0, {0.1, 0.2, 0.3}}}, "DoubleVectorArray"},
            {"scalars", {{0, {1}}}, "DoubleArray"},
        }};
    channels.WriteTo(folder, "cloth");
    ASSERT_TRUE(Open(KFbxCacheFileFormat::kChannels, "", folder.Path("cloth.mc")));
    EXPECT_EQ(cache->GetChannelIndex("doubles"), 1);
    // An unknown name falls back to the first channel instead of failing, so a result of 0 does
    // not prove that the channel exists.
    EXPECT_EQ(cache->GetChannelIndex("unknown"), 0);

    // Samples lie at 0 and 1 second. Times outside are held at the nearest end, and 0.5 seconds
    // blends halfway between {0, 0, 0} and {2, 4, 6}. The times jump back and forth, so a read may
    // not rely on the one before it.
    const std::pair<KTime, Point> cases[] = {{KTime::FromSeconds(1), {2, 4, 6}},
                                             {KTime(-1), {0, 0, 0}},
                                             {KTime::FromSeconds(0.5), {1, 2, 3}},
                                             {KTime(INT64_MAX), {2, 4, 6}}};
    for (const auto& [time, expected] : cases) {
        ASSERT_TRUE(cache->Read(0, time, point.data(), 1));
        EXPECT_EQ(point, expected);
    }
    ASSERT_TRUE(cache->Read(1, KTime(), point.data(), 1));
    // Exact equality shows that the values stay doubles; a detour through float would change 0.1.
    EXPECT_EQ(point, (Point{0.1, 0.2, 0.3}));

    EXPECT_FALSE(cache->Read(0, KTime(), point.data(), -1));
    // There are three channels, so index 3 is out of range, while channel 2 exists but holds
    // single numbers that cannot fill points. It is read last because the error text checked next
    // belongs to it.
    EXPECT_FALSE(cache->Read(3, KTime(), point.data(), 1));
    EXPECT_FALSE(cache->Read(2, KTime(), point.data(), 1));
    EXPECT_EQ(LastError(), "Error cache datatype not supported");
    EXPECT_EQ(cache->GetPC2StartFrame(), 0.0);
}

TEST_F(CacheTest, FailureToOpenSaysWhy) {
    EXPECT_FALSE(cache->OpenFileForRead());
    EXPECT_EQ(LastError(), "Invalid/unspecified cache format");

    EXPECT_FALSE(Open(KFbxCacheFileFormat::kChannels, "D:\\near\\b.mc", "C:\\far\\a.mc"));
    // Channel caches are looked up by their .xml description, so the extension is swapped, and
    // slashes are unified. The message lists the absolute name first, then the relative one.
    EXPECT_EQ(LastError(), "Cache file not found C:/far/a.xml, D:/near/b.xml");
    // A closed cache answers -1, in contrast to the 0 that an open one gives for an unknown name.
    EXPECT_EQ(cache->GetChannelIndex("a"), -1);
    EXPECT_EQ(LastError(), "Cache file not opened");

    cache->GetError().ClearLastError();
    EXPECT_FALSE(Open(KFbxCacheFileFormat::kPC2, "", folder.Write("junk.pc2", "junk")));
    EXPECT_EQ(LastError(), std::string()) << "nothing is said of a file that is no PC2 file at all";
    EXPECT_FALSE(cache->ReadPC2Data(0, point.data(), 1));

    // A recognizable PC2 header with a version that is not supported does get a message, unlike
    // the junk above. The same cache object is reused, which works because a failed opening leaves
    // it closed.
    EXPECT_FALSE(
        Open(KFbxCacheFileFormat::kPC2, "", folder.Write("next.pc2", test::Pc2HeaderBytes({2, 1, 0, 1, 1}))));
    EXPECT_EQ(LastError(), "Unsupported file version");
}

TEST_F(CacheTest, DeformerKeepsOneCacheAndSharesItWithACopy) {
    auto* deformer = Make<KFbxVertexCacheDeformer>();
    EXPECT_TRUE(deformer->IsActive());
    deformer->SetCache(Make<KFbxCache>());
    deformer->SetCache(cache);
    // Null is ignored and does not detach the cache, while the call before replaced the first one;
    // that leaves a single source.
    deformer->SetCache(nullptr);
    deformer->SetActive(false);
    deformer->SetCacheChannel("cloth");
    EXPECT_EQ(deformer->GetSrcCount<KFbxCache>(), 1);

    const KFbxVertexCacheDeformer* copy = deformer->TypedClone(nullptr, CloneType::kCopy);
    // The copy points to the same cache object, not a duplicate, whereas channel name and active
    // flag are copied as values.
    EXPECT_EQ(copy->GetCache(), cache);
    EXPECT_EQ(copy->GetCacheChannel(), "cloth");
    EXPECT_FALSE(copy->IsActive());
}

}  // namespace
}  // namespace zntkit
