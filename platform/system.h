#pragma once

#include <cstdint>

// The clocks, processors and threads of the machine.
namespace zntkit::platform {

// Ticks per second of the high-resolution counter.
std::int64_t CounterFrequency();

// In units of 100 ns since 1601-01-01 UTC.
std::int64_t SystemTime();

// One bit for each of the first 64 processors that the process may run on; 0 when the system doesn't say.
std::uint64_t ProcessorMask();

std::uint32_t CurrentProcessId();
std::uint32_t CurrentThreadId();

// A handle to the calling thread that other threads can use and close; null on failure.
void* OpenCurrentThread();
bool CloseThread(void* handle);

}  // namespace zntkit::platform
