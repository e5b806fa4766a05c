// A module of a host that releases the loaders handed to it as it is detached. At the end of a process
// Windows detaches modules in the reverse order of their start, so where it was loaded before the library, it
// releases them after the library was detached and its statics destroyed. Windows takes no notice of a fault
// in a module's detach at the end of a process, and ends it with the code that it was given, so the module
// leaves a mark once all are released.
#include <windows.h>

#include <string>
#include <vector>

#include "znt/loader.h"

namespace {

struct HeldLoader {
    I3DLoader* loader;
    decltype(&Release3DLoader) release;
};

std::vector<HeldLoader> held;
std::wstring mark;

void LeaveMark() {
    const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace

extern "C" __declspec(dllexport) void ReleaseAsDetached(I3DLoader* loader,
                                                        decltype(&Release3DLoader) release) {
    held.push_back({loader, release});
}

// A file that it makes once it has released every loader.
extern "C" __declspec(dllexport) void MarkOnceReleased(const wchar_t* path) {
    mark = path;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        for (const HeldLoader& entry : held) {
            if (!entry.release(entry.loader)) return TRUE;
        }
        held.clear();
        if (!mark.empty()) LeaveMark();
    }
    return TRUE;
}
