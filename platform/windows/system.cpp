#include "platform/system.h"

#include <windows.h>

namespace zntkit::platform {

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

}  // namespace zntkit::platform
