/*
 * Holds the table of frame rates and the process-wide choice among them. Lookups by mode go
 * through FindRow, which resolves kGlobal; where the rate matters, MakeEntry then lays a stored
 * custom rate over the kCustom row. The global mode and the custom rate are separate atomics, so
 * either may change between two reads. Modes without a row get fallback answers that match 30
 * frames per second, or an empty name.
 */
#include <algorithm>
#include <atomic>
#include <cmath>

#include "toolkit/core/time.h"

namespace zntkit {
namespace {

using enum KTimeMode;

struct ModeRow {
    KTimeMode mode;
    double rate;
    const char* short_name;
    const char* display_name;
    int secondary_index;
    // Settles shared numbers: 3 stands for both 48 and 30 fps but leads back to 30.
    bool secondary_flag;
    // 0 means that no value is stored, so check it before dividing.
    std::int64_t ticks_per_frame;
};

// Searches by name and by secondary index take the first match, so the order matters.
constexpr ModeRow kModeTable[] = {
    {kFrames120, 120.0, "120", "120 fps", 8, true, 384'884'650},
    {kFrames100, 100.0, "100", "100 fps", 7, true, 461'861'580},
    {kFrames60, 60.0, "60", "60 fps", 6, true, 0},
    {kFrames50, 50.0, "50", "50 fps", 5, true, 0},
    {kFrames48, 48.0, "48", "48 fps", 3, false, 0},
    {kFrames30, 30.0, "30", "30 fps", 3, true, 0},
    {kNtscDrop, 29.97002617, "29.97 drop", "NTSC Drop", 4, true, 0},
    {kNtscFull, 29.97002617, "29.97 full", "NTSC Full", 9, true, 0},
    {kPal, 25.0, "25", "PAL", 2, true, 0},
    {kFrames24, 24.0, "24", "24 fps", 1, true, 0},
    {kFrames30Drop, 30.0, "30 Drop", "30 Drop", 10, true, 0},
    {kFrames23976, 23.976020936, "23.976", "23.976 fps", 10, false, 0},
    {kCustom, 12.5, "", "Custom", 10, false, 3'694'892'640},
};

constexpr KTimeMode kInitialMode = kFrames30;
constexpr double kFallbackRate = 30.0;
constexpr int kFallbackSecondaryIndex = 3;
constexpr double kNoCustomRate = 0.0;

// Always a mode that has a row.
constinit std::atomic<KTimeMode> global_mode = kInitialMode;
constinit std::atomic<double> stored_custom_rate = kNoCustomRate;

double TicksPerFrame(double rate) {
    // For a rate of 12.5 this is 80 * 46,186,158 = 3,694,892,640.
    return 1000.0 / rate * static_cast<double>(KTime::kTicksPerMillisecond);
}

void StoreCustomRate(double rate) {
    if (KTime::IsValidCustomFrameRate(rate)) stored_custom_rate = rate;
}

const ModeRow* FindRow(KTimeMode mode) {
    if (mode == kGlobal) mode = global_mode;
    for (const ModeRow& row : kModeTable) {
        if (row.mode == mode) return &row;
    }
    return nullptr;
}

KTimeModeEntry MakeEntry(const ModeRow& row) {
    KTimeModeEntry entry{
        row.mode,           row.rate,           row.short_name, row.display_name, row.secondary_index,
        row.secondary_flag, row.ticks_per_frame};
    // The rate is read once, so the entry's rate, name and ticks agree even if another thread
    // stores a new one meanwhile. It isn't 0 inside, so GetOneFrameValue computes directly and
    // doesn't come back here.
    if (const double rate = stored_custom_rate; row.mode == kCustom && rate != kNoCustomRate) {
        entry.rate = rate;
        entry.short_name = FormatGeneral(rate);
        entry.ticks_per_frame = KTime::GetOneFrameValue(kCustom, rate);
    }
    return entry;
}

}  // namespace

KTimeModeEntry KTime::GetGlobalTimeModeEntry() {
    return MakeEntry(*FindRow(kGlobal));
}

KTimeMode KTime::GetGlobalTimeMode() {
    return global_mode;
}

void KTime::SetGlobalTimeMode(KTimeMode mode, double custom_rate) {
    // While kCustom is already global, a new custom_rate is ignored as well.
    if (mode == kGlobal || mode == global_mode) return;
    if (!FindRow(mode)) {
        mode = kInitialMode;
        stored_custom_rate = kNoCustomRate;
    }
    // Stored before the mode, so that a thread that sees the switch to kCustom also finds the
    // rate.
    if (mode == kCustom) StoreCustomRate(custom_rate);
    global_mode = mode;
}

double KTime::GetFrameRate(KTimeMode mode) {
    const ModeRow* row = FindRow(mode);
    return row ? MakeEntry(*row).rate : kFallbackRate;
}

KTimeMode KTime::GetTimeModeFromFrameRate(double rate, double precision) {
    // Goes by mode number, not by table order: 30.0 finds kFrames30 before kFrames30Drop, and
    // before kFrames1000, which has no row and reports the fallback of 30.
    for (auto number = static_cast<int>(kFrames120); number <= static_cast<int>(kCustom); ++number) {
        const auto mode = static_cast<KTimeMode>(number);
        const double mode_rate = GetFrameRate(mode);
        if (mode_rate >= rate - precision && mode_rate <= rate + precision) return mode;
    }
    return kGlobal;
}

KTimeMode KTime::GetTimeModeFromName(TextView name) {
    for (const ModeRow& row : kModeTable) {
        if (MakeEntry(row).short_name == name || name == row.display_name) return row.mode;
    }
    // "20" matches no fixed row and becomes the custom rate. An invalid rate leaves the former one
    // in place.
    StoreCustomRate(LeadingDouble(name));
    return kCustom;
}

KString KTime::GetTimeModeShortName(KTimeMode mode) {
    const ModeRow* row = FindRow(mode);
    return row ? MakeEntry(*row).short_name : KString();
}

int KTime::GetSecondaryIndex(KTimeMode mode) {
    const ModeRow* row = FindRow(mode);
    return row ? row->secondary_index : kFallbackSecondaryIndex;
}

KTimeMode KTime::GetTimeModeFromSecondaryIndex(int index) {
    for (const ModeRow& row : kModeTable) {
        if (row.secondary_flag && row.secondary_index == index) return row.mode;
    }
    return kFrames30;
}

bool KTime::IsValidCustomFrameRate(double rate) {
    // Negated so that NaN fails too.
    if (!(rate >= 1.0)) return false;
    const double ticks = TicksPerFrame(rate);
    // 64 is rejected, because 15.625 * 46,186,158 = 721,658,718.75 isn't whole.
    return ticks >= 1.0 && ticks == std::trunc(ticks);
}

std::int64_t KTime::GetOneFrameValue(KTimeMode mode, double rate) {
    if (mode == kGlobal || rate == 0.0) return GetGlobalTimeModeEntry().ticks_per_frame;
    // The minimum of 1 keeps the result fit as a divisor even for a negative or huge rate.
    return std::max<std::int64_t>(SaturatingCast<std::int64_t>(TicksPerFrame(rate)), 1);
}

}  // namespace zntkit
