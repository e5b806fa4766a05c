#include <exception>

#include "loader/fbx_loader.h"
#include "znt/loader.h"

using zntkit::loader::CFBXLoader;

I3DLoader* Allocate3DLoader() {
    try {
        return new CFBXLoader;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Release3DLoader(I3DLoader* loader) {
    if (!loader) return false;
    delete static_cast<CFBXLoader*>(loader);
    return true;
}
