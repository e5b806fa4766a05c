#pragma once

#include <atomic>
#include <cstdint>

namespace zntkit {

inline constexpr std::uint32_t kSystemTimer = 1;
inline constexpr std::uint32_t kSystemThreads = 2;
inline constexpr std::uint32_t kSystemAll = 7;

// Bring the requested services up or down. Both answer the flags of those that are ready afterwards.
std::uint32_t KFbxSystemStartup(std::uint32_t flags);
std::uint32_t KFbxSystemShutdown(std::uint32_t flags) noexcept;

// ticks * numerator / denominator is microseconds. In lowest terms, so that long runs don't overflow.
struct MicrosecondRatio {
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;

    static MicrosecondRatio ForFrequency(std::int64_t ticks_per_second);
    bool operator==(const MicrosecondRatio&) const = default;
};

// What the last start-up found.
struct SystemInfo {
    MicrosecondRatio counter_ratio;
    std::int64_t base_time = 0;  // in units of 100 ns since 1601
    std::uint64_t affinity_mask = 0;
    int processor_count = 0;
};

SystemInfo GetSystemLayerInfo();

// The id of the thread that made the record, and a handle to it.
class KThreadRecord {
public:
    KThreadRecord();
    ~KThreadRecord() { Release(); }

    std::uint32_t GetThreadId() const { return thread_id_; }
    // Closes the handle. Only the first call, from whichever thread, can answer true.
    bool Release() noexcept;

private:
    std::uint32_t thread_id_;
    std::atomic<void*> handle_;
};

}  // namespace zntkit
