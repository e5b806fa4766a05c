#include <new>

#include "loader/fbx_loader.h"
#include "znt/loader.h"

using zntkit::loader::CFBXLoader;

I3DLoader* Allocate3DLoader() {
    return new (std::nothrow) CFBXLoader;
}

bool Release3DLoader(I3DLoader* loader) {
    if (!loader) return false;
    delete static_cast<CFBXLoader*>(loader);
    return true;
}
