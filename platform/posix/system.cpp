/*
 * Gives clock, processor, thread and random-number services through direct system and pthread
 * calls. A thread handle is a small heap object that passes from the opening call to the closing
 * one; nothing else here is kept between calls.
 */
#include "platform/system.h"

#include <pthread.h>
#include <sched.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace zntkit::platform {

std::int64_t CounterFrequency() {
    return 1'000'000'000;
}

std::int64_t SystemTime() {
    constexpr std::int64_t kNanosecondsPerTick = 1'000'000'000 / kSystemTimeTicksPerSecond;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A tick is 100 ns, so 250 ns past the start of 1970 gives 11'644'473'600 * 10'000'000 + 2,
    // the odd 50 ns being cut.
    return (now.tv_sec + kSecondsFrom1601To1970) * kSystemTimeTicksPerSecond +
           now.tv_nsec / kNanosecondsPerTick;
}

std::uint64_t ProcessorMask() {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 0;
    std::uint64_t mask = 0;
    for (int processor = 0; processor < 64; ++processor) {
        if (CPU_ISSET(processor, &processors)) mask |= std::uint64_t{1} << processor;
    }
    return mask;
}

std::uint32_t CurrentProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::uint32_t CurrentThreadId() {
    return static_cast<std::uint32_t>(gettid());
}

bool OtherThreadsStopped() noexcept {
    return false;
}

void* OpenCurrentThread() {
    return new (std::nothrow) pthread_t(pthread_self());
}

bool CloseThread(void* handle) {
    if (!handle) return false;
    // This frees the copied thread id alone; the thread itself runs on.
    delete static_cast<pthread_t*>(handle);
    return true;
}

bool FillRandom(void* buffer, std::size_t size) noexcept {
    auto* next = static_cast<unsigned char*>(buffer);
    while (size) {
        // One call may fill just part of the buffer, so the loop goes on behind the bytes it got.
        // An interruption by a signal is simply tried again.
        const ssize_t got = getrandom(next, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        next += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace zntkit::platform
