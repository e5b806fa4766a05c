// For rand_s, the C runtime's door to the system's random numbers, which leaves the host's rand() alone.
#define _CRT_RAND_S
#include "platform/system.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace zntkit::platform {
namespace {

using ShutdownQuery = BOOLEAN(NTAPI*)();

// The loader's own answer. Looked up rather than imported, since the library takes functions of the common
// system DLLs only, and once as the library starts: a lookup later could wait for the loader's lock.
ShutdownQuery FindShutdownQuery() {
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system ? reinterpret_cast<ShutdownQuery>(
                        reinterpret_cast<void*>(GetProcAddress(system, "RtlDllShutdownInProgress")))
                  : nullptr;
}

const ShutdownQuery shutdown_in_progress = FindShutdownQuery();

}  // namespace

std::int64_t CounterFrequency() {
    LARGE_INTEGER frequency{};
    return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
}

std::int64_t SystemTime() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

std::uint64_t ProcessorMask() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    return GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) ? process_mask : 0;
}

std::uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

std::uint32_t CurrentThreadId() {
    return GetCurrentThreadId();
}

bool OtherThreadsStopped() noexcept {
    return shutdown_in_progress && shutdown_in_progress();
}

void* OpenCurrentThread() {
    HANDLE process = GetCurrentProcess();
    HANDLE thread = nullptr;
    return DuplicateHandle(process, GetCurrentThread(), process, &thread, 0, TRUE, DUPLICATE_SAME_ACCESS)
               ? thread
               : nullptr;
}

bool CloseThread(void* handle) {
    return handle && CloseHandle(handle);
}

bool FillRandom(void* buffer, std::size_t size) noexcept {
    auto* next = static_cast<unsigned char*>(buffer);
    while (size) {
        unsigned int word = 0;
        if (rand_s(&word) != 0) return false;
        const std::size_t part = size < sizeof word ? size : sizeof word;
        std::memcpy(next, &word, part);
        next += part;
        size -= part;
    }
    return true;
}

}  // namespace zntkit::platform
