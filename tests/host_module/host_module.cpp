// A module of a host that releases the loaders handed to it as it is detached. At the end of a process
// Windows detaches modules in the reverse order of their start, so where it was loaded before the library, it
// releases them after the library was detached and its statics destroyed.
#include <windows.h>

#include <vector>

#include "znt/loader.h"

namespace {

struct HeldLoader {
    I3DLoader* loader;
    decltype(&Release3DLoader) release;
};

std::vector<HeldLoader> held;

}  // namespace

extern "C" __declspec(dllexport) void ReleaseAsDetached(I3DLoader* loader,
                                                        decltype(&Release3DLoader) release) {
    held.push_back({loader, release});
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        for (const HeldLoader& entry : held) {
            entry.release(entry.loader);
        }
        held.clear();
    }
    return TRUE;
}
