#pragma once

#include <cstddef>
#include <cstdint>

// The clocks, processors and threads of the machine.
namespace zntkit::platform {

// Ticks per second of the high-resolution counter.
std::int64_t CounterFrequency();

// The system time counts ticks of 100 ns since 1601-01-01 UTC, as file times on Windows do.
inline constexpr std::int64_t kSystemTimeTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::int64_t SystemTime();

// One bit for each of the first 64 processors that the process may run on; 0 when the system doesn't say.
std::uint64_t ProcessorMask();

std::uint32_t CurrentProcessId();
std::uint32_t CurrentThreadId();

// Whether the process is ending past the point where the system stopped its other threads wherever they were,
// as Windows does before it detaches the libraries: a lock that one of them held stays taken for good, and
// what it was changing stays half changed. Never on POSIX, where they run on while the process ends.
bool OtherThreadsStopped() noexcept;

// A handle to the calling thread that other threads can use and close; null on failure.
void* OpenCurrentThread();
bool CloseThread(void* handle);

// Fills the buffer from the system's source of random numbers, the one that keys are drawn from; false where
// the system gave fewer bytes.
bool FillRandom(void* buffer, std::size_t size) noexcept;

}  // namespace zntkit::platform
