/*
 * Checks time values held as 64-bit tick counts: conversion to and from timecode labels in the
 * various frame modes, rounding, saturation, printing and parsing. Most expectations are exact
 * tick numbers built from the length of a second or of a frame at 30 per second. The global mode
 * and the custom rate are static state that some tests change, so the fixture resets them after
 * every test.
 */
#include "toolkit/core/time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zntkit {
namespace {

using enum KTimeMode;
using enum KTimeDetail;
using enum KTimeFormat;

// A thirtieth of kSecond, which is 46,186,158,000 ticks.
constexpr std::int64_t kFrame = 1'539'538'600;
constexpr std::int64_t kSecond = KTime::kTicksPerSecond;

class Time : public testing::Test {
protected:
    // A mode without a table entry restores the initial state.
    void TearDown() override { KTime::SetGlobalTimeMode(kFrames1000); }
};

// Builds a time from a label and returns its raw ticks; the rate matters for kCustom, as in the
// ten-frame case below.
std::int64_t Ticks(const KTimeParts& parts, KTimeMode mode, double rate = 0.0) {
    KTime time;
    time.SetTimeWithResidual(parts.hours, parts.minutes, parts.seconds, parts.frames, parts.fields,
                             parts.residual, mode, rate);
    return time.GetTicks();
}

TEST_F(Time, LabelsGiveExactTicks) {
    // Drop-frame labels skip frames 0 and 1 of this minute, so frame 0 gives the same ticks as
    // frame 2.
    EXPECT_EQ(Ticks({0, 1, 0, 0}, kFrames30Drop), 2'771'169'480'000);
    EXPECT_EQ(Ticks({0, 1, 0, 2}, kFrames30Drop), 2'771'169'480'000);
    // Ten minutes drop 18 of 18,000 labels, leaving 17,982 frames of 1,541,078,334 ticks. The full
    // mode below counts 108,000 such frames in an hour.
    EXPECT_EQ(Ticks({0, 10, 0, 0}, kNtscDrop), 27'711'670'601'988);
    EXPECT_EQ(Ticks({1}, kNtscDrop), 166'270'023'611'928);
    EXPECT_EQ(Ticks({1}, kNtscFull), 166'436'460'072'000);
    // A frame here lasts 1,926,347,917.5 ticks: 24 of them come out whole, while a single one is
    // rounded up.
    EXPECT_EQ(Ticks({0, 0, 0, 24}, kFrames23976), 46'232'350'020);
    EXPECT_EQ(Ticks({0, 0, 0, 1}, kFrames23976), 1'926'347'918);
    // A field is half a frame, 1/50 second in PAL; kFrames24 ignores it.
    EXPECT_EQ(Ticks({0, 0, 1, 0, 1}, kPal), kSecond + 923'723'160);
    EXPECT_EQ(Ticks({0, 0, 1, 0, 1}, kFrames24), kSecond);
    EXPECT_EQ(Ticks({0, 0, 0, 5}, kCustom, 10.0), kSecond / 2);
}

TEST_F(Time, EveryModeReadsBackItsLabels) {
    for (std::uint32_t number = 1; number <= 14; ++number) {
        const auto mode = static_cast<KTimeMode>(number);
        // The labels must exist in the drop-frame modes too, or they would not read back: minute 1
        // begins at frame 2, while minute 20, a multiple of ten, keeps frame 0.
        for (const KTimeParts parts :
             {KTimeParts{0, 0, 59, 11}, {0, 1, 0, 2}, {2, 19, 1, 0}, {-3, 20, 0, 0}, {1, 59, 59, 7, 0, 25}}) {
            EXPECT_EQ(KTime(Ticks(parts, mode)).GetTime(mode), parts) << number;
        }
    }
    const auto unknown = static_cast<KTimeMode>(15);
    EXPECT_FALSE(KTime(1).GetTime(unknown));
    EXPECT_EQ(KTime(-1).GetTimeString(kFrames, unknown, kTimecode), "-");
}

TEST_F(Time, ExtremesSaturate) {
    EXPECT_EQ(KTime::FromSeconds(1e300), KTime::Infinite());
    EXPECT_EQ(KTime::FromSeconds(std::nan("")), KTime());
    EXPECT_EQ(KTime(INT64_MIN).Abs(), KTime::Infinite());
    EXPECT_EQ(Ticks({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, kNtscDrop), INT64_MAX);
    // Hours round down, not towards zero: about -55,472.2 becomes -55,473, and the smaller units
    // count up from there.
    EXPECT_EQ(KTime(INT64_MIN).GetTime()->hours, -55473);
    // Even an infinite rate gives no more than one frame per tick.
    EXPECT_EQ(KTime(5).GetFrame(true, kCustom, HUGE_VAL), 5);
}

TEST_F(Time, HalfwayRoundsToTheLaterFrame) {
    // Exactly one and a half frames round up to 2, and one tick less gives 1; without rounding the
    // fraction is cut off.
    EXPECT_EQ(KTime(kFrame * 3 / 2).GetFramedTime(true), KTime(2 * kFrame));
    EXPECT_EQ(KTime(kFrame * 3 / 2 - 1).GetFramedTime(true), KTime(kFrame));
    EXPECT_EQ(KTime(2 * kFrame - 1).GetFramedTime(false), KTime(kFrame));
}

TEST_F(Time, PrintsBothForms) {
    // Timecode rounds hours down, so minus one second prints as hour -1 plus 59:59. A frame count
    // cuts towards zero instead, so minus 1.5 frames show as 1 with a minus and a star for the
    // remainder. Residuals are percentages of a frame, and the extreme tick values print as
    // dashes.
    const struct {
        std::int64_t ticks;
        KTimeFormat format;
        KTimeDetail detail;
        const char* text;
    } cases[] = {
        {-kSecond, kTimecode, kFrames, "-01:59:59.00"},
        {61 * kSecond, kTimecode, kMinutes, "000:01"},
        {kFrame * 3 / 2, kTimecode, kResidualMark, "000:00:00.01*"},
        {kFrame * 3 / 2, kTimecode, kResidual, "000:00:00.01 (50)"},
        {-INT64_MAX, kTimecode, kResidual, "- ---:--:--.-- (--)"},
        {INT64_MAX, kFrameCount, kResidualMark, "  ---"},
        {INT64_MIN, kFrameCount, kFrames, "---"},
        {kFrame * 3 / 2, kDefault, kResidual, "1 (50)"},
        {-2 * kFrame, kFrameCount, kFrames, "- 2"},
        {-2 * kFrame, kFrameCount, kResidualMark, "-2"},
        {-kFrame * 3 / 2, kFrameCount, kResidualMark, "- 1*"},
    };
    for (const auto& [ticks, format, detail, text] : cases) {
        EXPECT_STREQ(KTime(ticks).GetTimeString(detail, kFrames30, format).CStr(), text);
    }
}

TEST_F(Time, ParsesBothForms) {
    constexpr std::int64_t kUnchanged = 77;
    // Parentheses hold a percentage, so "10(50)" is 10.5 frames, and only two decimals count:
    // ".2599" is a quarter. Eighteen nines saturate, while 19 digits or no number leave the time
    // untouched. "01:02;03.04" is 3600 + 120 + 3 seconds and 4 frames.
    const struct {
        const char* text;
        KTimeFormat format;
        std::int64_t ticks;
    } cases[] = {
        {"10(50)", kFrameCount, kFrame * 21 / 2},
        {"1.5", kFrameCount, kFrame * 3 / 2},
        {".2599", kFrameCount, kFrame / 4},
        {"-0.5", kFrameCount, -kFrame / 2 + 1},
        {"-0", kFrameCount, 0},
        {"3(", kFrameCount, 3 * kFrame},
        {"999999999999999999", kFrameCount, INT64_MAX},
        {"abc", kFrameCount, kUnchanged},
        {"1234567890123456789", kFrameCount, kUnchanged},
        {"01:02;03.04", kTimecode, 3723 * kSecond + 4 * kFrame},
        {"2.1.5", kTimecode, 2 * kSecond + kFrame * 3 / 2},
        {".3(50)", kTimecode, kFrame * 7 / 2},
        {"::...", kTimecode, 0},
    };
    for (const auto& [text, format, ticks] : cases) {
        // Starting from 77 tells a rejected text apart from one that parses as zero.
        KTime time(kUnchanged);
        time.SetTimeString(text, kFrames30, format);
        EXPECT_EQ(time.GetTicks(), ticks) << text;
    }
}

TEST_F(Time, FindsModesByRateIndexAndName) {
    EXPECT_EQ(KTime::GetTimeModeFromFrameRate(30.0, 0.01), kFrames30);
    EXPECT_EQ(KTime::GetTimeModeFromFrameRate(29.97, 0.001), kNtscDrop);
    // kGlobal is the answer when no mode lies within the tolerance.
    EXPECT_EQ(KTime::GetTimeModeFromFrameRate(31.0, 0.001), kGlobal);
    EXPECT_EQ(KTime::GetTimeModeFromSecondaryIndex(3), kFrames30);
    EXPECT_EQ(KTime::GetTimeModeFromSecondaryIndex(10), kFrames30Drop);
    EXPECT_EQ(KTime::GetTimeModeFromName("NTSC Full"), kNtscFull);
    EXPECT_EQ(KTime::GetTimeModeFromName("25"), kPal);
}

TEST_F(Time, OnlyValidCustomRatesAreStored) {
    EXPECT_TRUE(KTime::IsValidCustomFrameRate(30.0));
    // The order matters: 7.5 is stored first, and the names after it still return kCustom but must
    // leave that rate alone.
    for (const char* name : {"7.5", "abc", "29.97", "0.5", "inf", "nan"}) {
        EXPECT_EQ(KTime::GetTimeModeFromName(name), kCustom);
        EXPECT_EQ(KTime::GetTimeModeShortName(kCustom), "7.5") << name;
    }
    KTime::SetGlobalTimeMode(kCustom, 10.0);
    KTime::SetGlobalTimeMode(kCustom, 20.0);
    // The first custom rate stays in force, so a second still holds 10 frames, not 20.
    EXPECT_EQ(KTime(kSecond).GetFrame(true), 10);
    KTime::SetGlobalTimeMode(kFrames1000);
    EXPECT_EQ(KTime::GetGlobalTimeMode(), kFrames30);
    EXPECT_EQ(KTime::GetFrameRate(kCustom), 12.5);
}

}  // namespace
}  // namespace zntkit
