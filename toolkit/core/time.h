#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "toolkit/core/numbers.h"
#include "toolkit/core/string.h"

namespace zntkit {

// Files store these numbers. Every operation accepts values outside the list.
enum class KTimeMode : std::uint32_t {
    kGlobal = 0,  // whichever mode is global at the moment
    kFrames120 = 1,
    kFrames100 = 2,
    kFrames60 = 3,
    kFrames50 = 4,
    kFrames48 = 5,
    kFrames30 = 6,
    kFrames30Drop = 7,
    kNtscDrop = 8,
    kNtscFull = 9,
    kPal = 10,
    kFrames24 = 11,
    kFrames1000 = 12,  // known to the conversions, but has no table entry
    kFrames23976 = 13,
    kCustom = 14,
};

enum class KTimeFormat : std::uint32_t { kTimecode = 0, kFrameCount = 1, kDefault = 2 };

// How much of a time its text shows.
enum class KTimeDetail {
    kHours = 1,
    kMinutes = 2,
    kSeconds = 3,
    kFrames = 4,
    kResidualMark = 5,  // "*" follows a time between two frames
    kResidual = 6,
};

struct KTimeModeEntry {
    KTimeMode mode;
    double rate;
    KString short_name;
    const char* display_name;
    int secondary_index;           // the number that FBX files store as "TimeMode"
    bool secondary_flag;           // whether that number leads back to this entry
    std::int64_t ticks_per_frame;  // 0 for most entries
};

// A time on a mode's clock. Only the hours are ever negative.
struct KTimeParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    int fields = 0;
    int residual = 0;  // hundredths of a frame

    bool operator==(const KTimeParts&) const = default;
};

// A count of ticks, so fine that the frames of every known rate fall on whole ticks. Arithmetic saturates.
// Where an operation takes a rate, only KTimeMode::kCustom uses it.
class KTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 46'186'158'000;
    static constexpr std::int64_t kTicksPerMillisecond = 46'186'158;

    constexpr KTime() = default;
    constexpr explicit KTime(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr KTime Infinite() { return KTime(INT64_MAX); }
    static constexpr KTime MinusInfinite() { return KTime(-INT64_MAX); }
    // Truncates toward zero; NaN gives 0.
    static constexpr KTime FromSeconds(double seconds) {
        return KTime(SaturatingCast<std::int64_t>(seconds * kTicksPerSecond));
    }

    constexpr std::int64_t GetTicks() const { return ticks_; }
    constexpr double GetSecondDouble() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr void SetSecondDouble(double seconds) { *this = FromSeconds(seconds); }

    constexpr auto operator<=>(const KTime&) const = default;
    constexpr KTime operator+(KTime other) const { return KTime(SaturatingAdd(ticks_, other.ticks_)); }
    constexpr KTime operator-(KTime other) const { return KTime(SaturatingSubtract(ticks_, other.ticks_)); }
    constexpr KTime operator-() const { return KTime() - *this; }
    constexpr KTime operator*(std::integral auto factor) const {
        return KTime(SaturatingMultiply(ticks_, factor));
    }
    constexpr KTime operator*(KTime other) const { return *this * other.ticks_; }
    // Rounds toward zero; a divisor of 0 gives 0.
    constexpr KTime operator/(KTime other) const { return KTime(SaturatingDivide(ticks_, other.ticks_)); }
    constexpr KTime& operator+=(KTime other) { return *this = *this + other; }
    constexpr KTime& operator-=(KTime other) { return *this = *this - other; }
    constexpr KTime Abs() const { return ticks_ < 0 ? -*this : *this; }

    // An unknown mode leaves the time as it is.
    void SetTime(int hours, int minutes, int seconds, int frames = 0, int fields = 0,
                 KTimeMode mode = KTimeMode::kGlobal, double rate = 0.0);
    void SetTimeWithResidual(int hours, int minutes, int seconds, int frames, int fields, int residual,
                             KTimeMode mode = KTimeMode::kGlobal, double rate = 0.0);
    // Empty for an unknown mode, where the two below answer 0.
    std::optional<KTimeParts> GetTime(KTimeMode mode = KTimeMode::kGlobal, double rate = 0.0) const;
    // Cumulative: whole frames since tick 0. Otherwise the frame within its second.
    std::int64_t GetFrame(bool cumulative, KTimeMode mode = KTimeMode::kGlobal, double rate = 0.0) const;
    int GetResidual(KTimeMode mode = KTimeMode::kGlobal, double rate = 0.0) const;
    // On a frame of the global mode: toward zero or, when rounding, the following frame if that is as near.
    KTime GetFramedTime(bool round) const;

    KString GetTimeString(KTimeDetail detail = KTimeDetail::kResidualMark,
                          KTimeMode mode = KTimeMode::kGlobal, KTimeFormat format = KTimeFormat::kDefault,
                          double rate = 0.0) const;
    // Ignores an empty text, one of more than 18 characters, and a frame count without a number.
    void SetTimeString(TextView text, KTimeMode mode = KTimeMode::kGlobal,
                       KTimeFormat format = KTimeFormat::kDefault, double rate = 0.0);

    // The global mode (30 frames per second at first) and the custom rate are process-wide and guarded.
    static KTimeModeEntry GetGlobalTimeModeEntry();
    static KTimeMode GetGlobalTimeMode();
    // Does nothing when the mode is already global. A mode without an entry restores the initial state.
    static void SetGlobalTimeMode(KTimeMode mode, double custom_rate = 0.0);
    static constexpr KTimeFormat GetGlobalTimeFormat() { return KTimeFormat::kFrameCount; }

    // 30 for a mode without an entry.
    static double GetFrameRate(KTimeMode mode);
    // The lowest mode within `precision` of the rate; kGlobal when there is none.
    static KTimeMode GetTimeModeFromFrameRate(double rate, double precision = 1e-8);
    // By short or display name. Any other text gives kCustom and, if it is a valid rate, sets the custom
    // rate.
    static KTimeMode GetTimeModeFromName(TextView name);
    static KString GetTimeModeShortName(KTimeMode mode);
    static int GetSecondaryIndex(KTimeMode mode);
    static KTimeMode GetTimeModeFromSecondaryIndex(int index);
    // At least 1, with a whole and positive number of ticks per frame.
    static bool IsValidCustomFrameRate(double rate);
    // The ticks of one frame at `rate`, at least 1. Without a mode or a rate, the global entry's ticks per
    // frame, which may be 0.
    static std::int64_t GetOneFrameValue(KTimeMode mode, double rate);

private:
    std::int64_t ticks_ = 0;
};

// From start to stop, both included.
struct KTimeSpan {
    KTime start;
    KTime stop;

    static constexpr KTimeSpan Infinite() { return {KTime::MinusInfinite(), KTime::Infinite()}; }
    // The span to start from when gathering times with Include.
    static constexpr KTimeSpan Empty() { return {KTime::Infinite(), KTime::MinusInfinite()}; }

    constexpr KTime GetDuration() const { return stop - start; }
    constexpr bool Contains(KTime time) const { return start <= time && time <= stop; }
    constexpr void Include(KTime time) {
        if (time < start) start = time;
        if (time > stop) stop = time;
    }
    constexpr bool operator==(const KTimeSpan&) const = default;
};

}  // namespace zntkit
