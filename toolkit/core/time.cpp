/*
 * Converts between ticks and hours, minutes, seconds, frames, fields and residual at a given frame
 * rate. FindClock turns a mode into tick lengths, Compose adds parts up to ticks and Decompose
 * takes ticks apart; the KTime methods combine these three. Drop-frame modes go through a count of
 * frames, since their labels skip numbers. A mode without a clock gives an empty optional, which
 * must be checked before use.
 */
#include "toolkit/core/time.h"

#include <algorithm>

namespace zntkit {
namespace {

using enum KTimeMode;

// How a mode counts. NTSC seconds are slightly longer than real ones.
struct Clock {
    KTimeMode mode;
    std::int64_t frame;
    std::int64_t field;  // 0 for a mode without fields
    std::int64_t second;

    bool DropsFrames() const { return mode == kFrames30Drop || mode == kNtscDrop; }
};

constexpr std::int64_t kSecond = KTime::kTicksPerSecond;
// 30 frames of 1,541,078,334 ticks, or 24 of 1,926,347,917.5.
constexpr std::int64_t kNtscSecond = 46'232'350'020;

constexpr Clock kClocks[] = {
    {kFrames120, 384'884'650, 0, kSecond},
    {kFrames100, 461'861'580, 0, kSecond},
    {kFrames60, 769'769'300, 0, kSecond},
    {kFrames50, 923'723'160, 0, kSecond},
    {kFrames48, 962'211'625, 0, kSecond},
    {kFrames30, 1'539'538'600, 769'769'300, kSecond},
    {kFrames30Drop, 1'539'538'600, 769'769'300, kSecond},
    {kNtscDrop, 1'541'078'334, 770'539'167, kNtscSecond},
    {kNtscFull, 1'541'078'334, 770'539'167, kNtscSecond},
    {kPal, 1'847'446'320, 923'723'160, kSecond},
    {kFrames24, 1'924'423'250, 0, kSecond},
    {kFrames1000, 46'186'158, 0, kSecond},
    {kFrames23976, 1'926'347'917, 963'173'959, kNtscSecond},
};

// Drop-frame counting skips the first two frame numbers of every minute but each tenth.
constexpr std::int64_t kDroppedFrames = 2;
constexpr std::int64_t kFramesPerDropSecond = 30;
constexpr std::int64_t kFramesPerFullMinute = 60 * kFramesPerDropSecond;
constexpr std::int64_t kFramesPerShortMinute = kFramesPerFullMinute - kDroppedFrames;
// 1,800 + 9 * 1,798 = 17,982 frames.
constexpr std::int64_t kFramesPerTenMinutes = kFramesPerFullMinute + 9 * kFramesPerShortMinute;

std::optional<Clock> FindClock(KTimeMode mode, double rate) {
    const KTimeMode actual = mode == kGlobal ? KTime::GetGlobalTimeMode() : mode;
    for (const Clock& clock : kClocks) {
        if (clock.mode == actual) return clock;
    }
    if (actual != kCustom) return std::nullopt;
    std::int64_t frame = KTime::GetOneFrameValue(mode, rate);
    // The first call gives 0 when there is no rate and the global entry stores no ticks per frame.
    // The custom rate then decides, so a clock's frame is never 0 and can be divided by.
    if (frame == 0) frame = KTime::GetOneFrameValue(kCustom, KTime::GetFrameRate(kCustom));
    return Clock{kCustom, frame, 0, kSecond};
}

std::int64_t DropFrameCount(std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                            std::int64_t frames) {
    const std::int64_t block_start = (minutes / 10 + 6 * hours) * kFramesPerTenMinutes;
    const std::int64_t minute = minutes % 10;
    const std::int64_t label = seconds * kFramesPerDropSecond + frames;
    if (minute == 0) return block_start + label;
    // Labels 00 and 01 don't exist at the start of a short minute and count as 02. Minute 1, frame
    // 2 gives 1,800 + 0 + 2 - 2 = 1,800, right after 1,799 for second 59, frame 29.
    const std::int64_t frame = seconds == 0 ? std::max(label, kDroppedFrames) : label;
    return block_start + kFramesPerFullMinute + (minute - 1) * kFramesPerShortMinute + frame - kDroppedFrames;
}

KTime Compose(const Clock& clock, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
              std::int64_t frames, std::int64_t fields) {
    KTime time = KTime(clock.field) * fields;
    if (clock.DropsFrames())
        return time + KTime(clock.frame) * DropFrameCount(hours, minutes, seconds, frames);
    // A frame of this rate is half a tick longer than a whole number of ticks.
    if (clock.mode == kFrames23976) time += KTime((frames + 1) / 2);
    // At 23.976, 24 frames have gained 12 ticks above: 24 * 1,926,347,917 + 12 is exactly one NTSC
    // second.
    return time + KTime(clock.frame) * frames + KTime(clock.second) * ((hours * 60 + minutes) * 60 + seconds);
}

// How many units fit into `rest`, which keeps what is left over.
int TakeUnits(std::int64_t& rest, std::int64_t unit) {
    const std::int64_t count = rest / unit;
    rest %= unit;
    return SaturatingCast<int>(count);
}

KTimeParts Decompose(const Clock& clock, std::int64_t rest) {
    const std::int64_t ten_minutes =
        clock.DropsFrames() ? kFramesPerTenMinutes * clock.frame : 600 * clock.second;
    KTimeParts parts;
    parts.hours = TakeUnits(rest, 6 * ten_minutes);
    // Division truncates toward zero, so a negative time borrows an hour: one tick before 0 is
    // hour -1, minute 59, and the other parts stay positive.
    if (rest < 0) {
        --parts.hours;
        rest += 6 * ten_minutes;
    }
    parts.minutes = 10 * TakeUnits(rest, ten_minutes);
    if (clock.DropsFrames()) {
        const std::int64_t dropped = kDroppedFrames * clock.frame;
        // Puts the skipped labels back, two for each short minute begun. At 1,800 frames (1,800 -
        // 2) / 1,798 is 1, and the resulting 1,802 reads as minute 1, frame 2. At 1,799 the
        // quotient is still 0.
        rest += (rest - dropped) / (kFramesPerShortMinute * clock.frame) * dropped;
    }
    parts.minutes += TakeUnits(rest, 60 * clock.second);
    parts.seconds = TakeUnits(rest, clock.second);
    parts.frames = TakeUnits(rest, clock.frame);
    if (clock.field != 0) parts.fields = TakeUnits(rest, clock.field);
    // A field is half a frame, so one taken out above counts as 50 hundredths.
    parts.residual = static_cast<int>(rest * 100 / clock.frame) + 50 * parts.fields;
    return parts;
}

}  // namespace

void KTime::SetTime(int hours, int minutes, int seconds, int frames, int fields, KTimeMode mode,
                    double rate) {
    SetTimeWithResidual(hours, minutes, seconds, frames, fields, 0, mode, rate);
}

void KTime::SetTimeWithResidual(int hours, int minutes, int seconds, int frames, int fields, int residual,
                                KTimeMode mode, double rate) {
    const std::optional<Clock> clock = FindClock(mode, rate);
    if (!clock) return;
    // Rounds up, because Decompose truncates. At 48 frames per second a residual of 1 becomes
    // 9,622,117 ticks and reads back as 1; 9,622,116 would read as 0.
    const KTime fraction = (Compose(*clock, 0, 0, 0, residual, 0) + KTime(99)) / KTime(100);
    *this = Compose(*clock, hours, minutes, seconds, frames, fields) + fraction;
}

std::optional<KTimeParts> KTime::GetTime(KTimeMode mode, double rate) const {
    const std::optional<Clock> clock = FindClock(mode, rate);
    return clock ? std::optional(Decompose(*clock, ticks_)) : std::nullopt;
}

std::int64_t KTime::GetFrame(bool cumulative, KTimeMode mode, double rate) const {
    const std::optional<Clock> clock = FindClock(mode, rate);
    if (!clock) return 0;
    // In drop-frame modes the first is a count and the second a label: 1,800 and 2 at minute 1,
    // frame 2.
    return cumulative ? ticks_ / clock->frame : Decompose(*clock, ticks_).frames;
}

int KTime::GetResidual(KTimeMode mode, double rate) const {
    return GetTime(mode, rate).value_or(KTimeParts{}).residual;
}

KTime KTime::GetFramedTime(bool round) const {
    // Relies on every mode in the table of time_modes.cpp having a clock here, since the global
    // mode is one of those. A new row without a clock would leave this optional empty.
    const Clock clock = *FindClock(kGlobal, 0.0);
    const KTime framed = Compose(clock, 0, 0, 0, SaturatingCast<int>(ticks_ / clock.frame), 0);
    const KTime next = framed + Compose(clock, 0, 0, 0, 1, 0);
    return round && *this - framed >= next - *this ? next : framed;
}

}  // namespace zntkit
