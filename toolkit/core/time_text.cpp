/*
 * Writes times as text and reads them back, either as a timecode or as a count of frames.
 * GetTimeString takes the time apart on the mode's clock, lets one of two formatters build the
 * body and appends the residual suffix. SetTimeString hands the text to the matching parser, which
 * builds the time with KTime's own setters.
 */
#include <algorithm>

#include "toolkit/core/ascii.h"
#include "toolkit/core/time.h"

namespace zntkit {
namespace {

using enum KTimeDetail;

constexpr std::size_t kMaxTimeTextLength = 18;

bool IsInfinite(KTime time) {
    // INT64_MIN lies one below MinusInfinite, hence the <= on that side.
    return time == KTime::Infinite() || time <= KTime::MinusInfinite();
}

bool IsTimecode(KTimeFormat format) {
    // The global format is a constant, kFrameCount, so kDefault means a count of frames.
    return (format == KTimeFormat::kDefault ? KTime::GetGlobalTimeFormat() : format) ==
           KTimeFormat::kTimecode;
}

KString ResidualSuffix(KTime time, int residual, KTimeDetail detail) {
    if (detail == kResidual)
        return IsInfinite(time) ? " (--)" : " (" + KString(FormatInteger(residual, 2)) + ')';
    return detail == kResidualMark && residual != 0 && !IsInfinite(time) ? "*" : "";
}

KString TimecodeText(KTime time, const KTimeParts& parts, KTimeDetail detail) {
    if (detail >= kResidualMark && IsInfinite(time))
        return time < KTime() ? "- ---:--:--.--" : "---:--:--.--";
    KString text = FormatInteger(parts.hours, 3);
    if (detail >= kMinutes) text = text + ':' + FormatInteger(parts.minutes, 2);
    if (detail >= kSeconds) text = text + ':' + FormatInteger(parts.seconds, 2);
    if (detail >= kFrames) text = text + '.' + FormatInteger(parts.frames, 2);
    return text;
}

KString FrameCountText(KTime time, std::int64_t frame, int residual, KTimeDetail detail) {
    const bool negative = time < KTime();
    if (IsInfinite(time)) return detail < kResidualMark ? "---" : negative ? "- ---" : "  ---";
    if (!negative) return FormatInteger(frame);
    // The sign is taken from the time, because less than one frame below zero the count is 0. With
    // kResidualMark, 12 frames below zero read "-12", and 12 and a half read "- 12" before the
    // "*".
    return KString(detail == kResidualMark && residual == 0 ? "-" : "- ") + FormatInteger(-frame);
}

// The digits after a point, as hundredths.
int Hundredths(std::string_view token) {
    // "5" gives 50, "05" gives 5 and "125" gives 12.
    int value = LeadingInt(token);
    while (value >= 100 || value <= -100)
        value /= 10;
    return token.size() == 1 ? value * 10 : value;
}

// "12", "12.5" or "12(50)".
void ParseFrameCount(KTime& time, std::string_view text, KTimeMode mode, double rate) {
    std::size_t marker = text.find('(');
    if (marker == text.npos) marker = text.find('.');
    int residual = 0;
    if (marker != text.npos) {
        std::string_view tail = text.substr(marker);
        const std::string_view token = ascii::TakeToken(tail, "().");
        // After a point the digits are a decimal fraction, in brackets plain hundredths: "12.5"
        // adds half a frame, "12(5)" a twentieth.
        residual = text[marker] == '.' ? Hundredths(token) : LeadingInt(token);
    }

    std::string_view digits = text.substr(0, marker);
    // A text that starts with the marker, such as ".5", counts from frame 0.
    const std::optional<std::int64_t> count = marker == 0 ? 0 : TakeInt64(digits);
    if (!count) return;
    // A count of zero can't carry the sign of "-0.5", so the residual does.
    if (text.front() == '-' && *count == 0 && residual != 0) residual += residual < 0 ? 100 : -100;

    KTime frame;
    KTime fraction;
    // One frame is multiplied up, since SetTime takes an int while the count has 64 bits.
    frame.SetTime(0, 0, 0, 1, 0, mode, rate);
    fraction.SetTimeWithResidual(0, 0, 0, 0, 0, residual, mode, rate);
    time = frame * *count + fraction;
}

// "[[hours:]minutes:]seconds[.frames[.hundredths]][(residual)]"; ".frames" may stand alone.
void ParseTimecode(KTime& time, std::string_view text, KTimeMode mode, double rate) {
    // 64 bits wide, because the bracketed number and the hundredths are added before the sum is
    // saturated to int.
    std::int64_t residual = 0;
    if (const std::size_t bracket = text.find('('); bracket != text.npos) {
        std::string_view tail = text.substr(bracket);
        residual = LeadingInt(ascii::TakeToken(tail, "()"));
        text = text.substr(0, bracket);
    }
    // Counted after the bracket is cut off and before a token is taken, since the counts decide
    // which parts are present: "2:03" has one colon, so 2 is the minutes.
    const auto colons = std::count(text.begin(), text.end(), ':') + std::count(text.begin(), text.end(), ';');
    const auto dots = std::count(text.begin(), text.end(), '.');
    const bool has_seconds = colons > 0 || !text.starts_with('.');

    const auto take_if = [&text](bool present) { return present ? ascii::TakeToken(text, ":;.") : ""; };
    // A part that is present is consumed from text, so these calls must stay in this order.
    const int hours = LeadingInt(take_if(colons > 1));
    const int minutes = LeadingInt(take_if(colons > 0));
    const int seconds = LeadingInt(take_if(has_seconds));
    const int frames = LeadingInt(take_if(dots > 0));
    residual += Hundredths(take_if(dots > 1));
    time.SetTimeWithResidual(hours, minutes, seconds, frames, 0, SaturatingCast<int>(residual), mode, rate);
}

}  // namespace

KString KTime::GetTimeString(KTimeDetail detail, KTimeMode mode, KTimeFormat format, double rate) const {
    const char* bare_sign = ticks_ < 0 ? "-" : "";
    const std::optional<KTimeParts> parts = GetTime(mode, rate);
    if (!parts) return bare_sign;
    // The formatters compare details by their order, so values outside the enum must stop here.
    if (detail < kHours || detail > kResidual) return IsTimecode(format) ? bare_sign : "";

    const KString text = IsTimecode(format)
                             ? TimecodeText(*this, *parts, detail)
                             : FrameCountText(*this, GetFrame(true, mode, rate), parts->residual, detail);
    return text + ResidualSuffix(*this, parts->residual, detail);
}

void KTime::SetTimeString(TextView text, KTimeMode mode, KTimeFormat format, double rate) {
    if (text.empty() || text.size() > kMaxTimeTextLength) return;
    if (IsTimecode(format)) {
        ParseTimecode(*this, text, mode, rate);
    } else {
        ParseFrameCount(*this, text, mode, rate);
    }
}

}  // namespace zntkit
