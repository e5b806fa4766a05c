#include <exception>

#include "loader/fbx_loader.h"
#include "platform/system.h"
#include "znt/loader.h"

using zntkit::loader::CFBXLoader;
using zntkit::platform::OtherThreadsStopped;

// Once the system has stopped the host's other threads to end the process, a lock that one of them held may
// stay taken for good: no loader is made then, and one released is left to the system, which takes back all
// that it holds.
I3DLoader* Allocate3DLoader() {
    if (OtherThreadsStopped()) return nullptr;
    try {
        return new CFBXLoader;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Release3DLoader(I3DLoader* loader) {
    if (!loader) return false;
    if (!OtherThreadsStopped()) delete static_cast<CFBXLoader*>(loader);
    return true;
}
