// Loads the installed library as a Linux host does, and prints the triangles of a model's first frame.

#include <dlfcn.h>
#include <znt/loader.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: consumer MODEL, whose name is ASCII\n", stderr);
        return 2;
    }
    void* const library = dlopen(ZNT_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "consumer: %s\n", dlerror());
        return 1;
    }
    const auto allocate = reinterpret_cast<decltype(&Allocate3DLoader)>(dlsym(library, "Allocate3DLoader"));
    const auto release = reinterpret_cast<decltype(&Release3DLoader)>(dlsym(library, "Release3DLoader"));
    I3DLoader* const loader = allocate && release ? allocate() : nullptr;
    if (!loader) return 1;

    // Each byte becomes one UTF-16 unit, which is right only for ASCII: an é in UTF-8, two bytes,
    // would become two characters.
    const std::string name = argv[1];
    const std::u16string path(name.begin(), name.end());
    // Load is called until the loader is done, so a load that fails has to reach that state too,
    // or the loop would not end. Whether it failed shows in GetFrame.
    while (loader->GetState() != LoaderStateDone) {
        loader->Load(path.c_str());
    }
    std::uint64_t triangles = 0;
    S3DFrame* frame = nullptr;
    const bool loaded = loader->GetFrame(&frame, 0, false, false);
    if (loaded) {
        for (const S3DMesh& mesh : std::span{frame->meshes, frame->meshCount}) {
            triangles += mesh.triangleCount;
        }
        // Only a GetFrame that succeeded is paired with this, and only after the meshes were read.
        loader->ReleaseReference();
    }
    // The loader goes before dlclose, as release is code inside the library.
    release(loader);
    dlclose(library);
    std::printf("%llu triangles\n", static_cast<unsigned long long>(triangles));
    return loaded && triangles != 0 ? 0 : 1;
}
