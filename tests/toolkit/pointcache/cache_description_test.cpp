/*
 * Checks how the XML description of a point cache is read: which elements and attributes are
 * taken, what holds when they are missing, and what makes the whole read fail. Each test builds
 * the XML as text and passes it to a helper that writes it to a temporary folder and reads it
 * back. A refused description comes out as an empty optional, so tests check that before they use
 * the getters.
 */
#include "toolkit/pointcache/cache_description.h"

#include <gtest/gtest.h>

#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

std::optional<awCacheDescriptionIO> Read(const std::string& xml) {
    // The folder lasts only as long as this call, so the returned description has to answer from
    // what it read and not from the file.
    const TempFolder folder;
    awCacheDescriptionIO description(awString::fromUtf8(folder.Write("cloth.xml", xml).c_str()));
    if (!description.Read()) return std::nullopt;
    return description;
}

// Makes a list with one channel, where the caller supplies the sampling attributes. The XML
// comment in front of the element must not be counted as a channel, and the name is non-ASCII to
// test the decoding.
std::string Channels(const std::string& attributes) {
    return "<Channels><!-- c --><c ChannelName='ü' ChannelType='Vector' ChannelInterpretation='Points' " +
           attributes + "/></Channels>";
}

TEST(CacheDescriptionTest, ReadsEveryElement) {
    // The range has a dash as separator and a negative end, so '-500--100' is -500 to -100. '
    // 200x' gives 200, and the unknown element other does no harm. The lower-case 'regular' is not
    // recognised, which makes the first channel irregular. The second is regular with a rate of 0,
    // which passes here with its start equal to its end.
    const auto description = Read(
        CacheXml("<cacheType Type='OneFile'/><cacheVersion Version='2.0'/><time Range='-500--100'/><other/>"
                 "<cacheTimePerFrame TimePerFrame=' 200x'/><extra>a<b>b</b>c</extra>" +
                     Channels("SamplingType='regular' SamplingRate='0' StartTime='-5' EndTime='7'") +
                     Channels("SamplingType='Regular' SamplingRate='0' StartTime='5' EndTime='5'"),
                 kCacheDescriptionRoots[1]));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->GetDistribution(), awCacheFileDistribution::kOneFile);
    EXPECT_EQ(description->GetVersion(), u"2.0");
    EXPECT_EQ(description->GetRange()->start, -500);
    EXPECT_EQ(description->GetRange()->end, -100);
    EXPECT_EQ(description->GetTimePerFrame(), 200);

    awString::IString text;
    // It starts as a different type, so the check below shows that kOther was really written for
    // 'Vector'.
    auto type = awCacheDataType::kDouble;
    // The text of nested elements is joined in document order.
    EXPECT_TRUE(description->GetExtra(0, text) && text == u"abc");
    EXPECT_TRUE(description->GetChannelName(0, text) && text == u"ü");
    EXPECT_TRUE(description->GetChannelDataType(0, type) && type == awCacheDataType::kOther);
    EXPECT_EQ(description->GetChannelSamplingType(0), CacheSamplingType::kIrregular);
    EXPECT_EQ(description->GetChannelSamplingType(1), CacheSamplingType::kRegular);
    EXPECT_EQ(description->GetChannelStartTime(0), -5);
    // Each of the two lists holds one channel, and they are numbered on as 0 and 1. Index 2 is
    // past the end: times answer -1, and the name getter returns false.
    EXPECT_EQ(description->GetChannelEndTime(2), -1);
    EXPECT_FALSE(description->GetChannelName(2, text));
}

TEST(CacheDescriptionTest, AnEmptyRootKeepsTheDefaults) {
    const auto description = Read(CacheXml(""));
    ASSERT_TRUE(description);
    // With no elements to say otherwise, there is one file per frame and 250 ticks to a frame.
    EXPECT_EQ(description->GetDistribution(), awCacheFileDistribution::kOneFilePerFrame);
    EXPECT_EQ(description->GetTimePerFrame(), 250);
}

TEST(CacheDescriptionTest, RefusesWhatIsIncompleteOrUnplayable) {
    // The elements are as empty as in the test above, so the root's name alone is what is refused.
    EXPECT_FALSE(Read(CacheXml("", "Cache_File")));
    // Each entry breaks one thing: broken XML, a type in the wrong case, elements without their
    // attribute, frame times that are not positive, and regular channels with an end missing or a
    // rate that is no number or is negative.
    const std::string faults[] = {
        "<unclosed>",
        "<cacheType Type='onefile'/>",
        "<cacheVersion/>",
        "<time/>",
        "<cacheTimePerFrame TimePerFrame='0'/>",
        "<cacheTimePerFrame TimePerFrame='-250'/>",
        Channels("SamplingType='Regular' SamplingRate='250' StartTime='0'"),
        Channels("SamplingType='Regular' SamplingRate='fast' StartTime='0' EndTime='250'"),
        Channels("SamplingType='Regular' SamplingRate='-1' StartTime='0' EndTime='250'"),
    };
    // Every fault is read in a document of its own, so one refusal cannot hide another.
    for (const std::string& elements : faults) {
        EXPECT_FALSE(Read(CacheXml(elements))) << elements;
    }
}

}  // namespace
}  // namespace zntkit::test
