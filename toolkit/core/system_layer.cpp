/*
 * Brings up a timer and a thread service on request and notes in ready_flags which are ready.
 * system_mutex guards the flags, the gathered figures and the record of the starting thread.
 * Shutdown clears flags and drops that record but leaves system_info alone, so a later query still
 * answers the old figures.
 */
#include "toolkit/core/system_layer.h"

#include <bit>
#include <mutex>
#include <numeric>
#include <optional>

#include "platform/system.h"
#include "toolkit/core/lasting.h"

namespace zntkit {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

Lasting<std::mutex> system_mutex;
constinit std::uint32_t ready_flags = 0;
constinit SystemInfo system_info;
constinit Lasting<std::optional<KThreadRecord>> starting_thread;

}  // namespace

MicrosecondRatio MicrosecondRatio::ForFrequency(std::int64_t ticks_per_second) {
    // At 10,000,000 ticks per second the divisor is 1,000,000 and the ratio 1/10.
    const std::int64_t divisor = std::gcd(kMicrosecondsPerSecond, ticks_per_second);
    return {kMicrosecondsPerSecond / divisor, ticks_per_second / divisor};
}

KThreadRecord::KThreadRecord()
    : thread_id_(platform::CurrentThreadId()), handle_(platform::OpenCurrentThread()) {}

bool KThreadRecord::Release() noexcept {
    // The exchange gives the handle to a single caller, so the destructor can't close it again
    // after an explicit Release.
    return platform::CloseThread(handle_.exchange(nullptr));
}

std::uint32_t KFbxSystemStartup(std::uint32_t flags) {
    const std::lock_guard lock(*system_mutex);
    // Services already up are skipped, so a repeated call keeps the first base_time.
    const std::uint32_t missing = flags & ~ready_flags;
    if (missing & kSystemTimer) {
        system_info.counter_ratio = MicrosecondRatio::ForFrequency(platform::CounterFrequency());
        system_info.base_time = platform::SystemTime();
        ready_flags |= kSystemTimer;
    }
    if (missing & kSystemThreads) {
        system_info.affinity_mask = platform::ProcessorMask();
        system_info.processor_count = std::popcount(system_info.affinity_mask);
        // With no processor found the flag stays clear, and the next start-up tries again.
        if (system_info.processor_count > 0) {
            starting_thread->emplace();
            ready_flags |= kSystemThreads;
        }
    }
    return ready_flags;
}

std::uint32_t KFbxSystemShutdown(std::uint32_t flags) noexcept {
    const std::lock_guard lock(*system_mutex);
    if (flags & kSystemThreads) starting_thread->reset();
    ready_flags &= ~flags;
    return ready_flags;
}

SystemInfo GetSystemLayerInfo() {
    const std::lock_guard lock(*system_mutex);
    return system_info;
}

}  // namespace zntkit
