#pragma once

#include <cstdint>

#include "toolkit/core/time.h"

// Between the host's milliseconds, the toolkit's ticks and frames of the global time mode.
namespace zntkit::loader {

constexpr std::int64_t TicksToMilliseconds(KTime time) {
    return time.GetTicks() / KTime::kTicksPerMillisecond;
}

constexpr KTime MillisecondsToTicks(std::int64_t milliseconds) {
    return KTime{KTime::kTicksPerMillisecond} * milliseconds;
}

inline double GetGlobalFrameRate() {
    return KTime::GetFrameRate(KTime::GetGlobalTimeMode());
}

// The number of the nearest frame.
inline std::int64_t FrameOfTime(KTime time) {
    return time.GetFramedTime(true).GetFrame(true);
}

inline std::int64_t FrameOfMilliseconds(std::uint32_t milliseconds) {
    return FrameOfTime(MillisecondsToTicks(milliseconds));
}

inline KTime TimeOfFrame(std::int64_t frame) {
    KTime time;
    time.SetTime(0, 0, 0, SaturatingCast<int>(frame));
    return time;
}

}  // namespace zntkit::loader
