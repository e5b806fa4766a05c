/*
 * Answers a host program's questions about itself through the C library, and wraps dlopen, dlsym
 * and dlclose in an object that owns one library handle. The constructor leaves either a handle or
 * an error text; symbol lookup and the destructor leave a null handle alone.
 */
#include "platform/process.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/posix/native_path.h"

namespace zntkit::platform {

std::vector<std::string> GetArguments(int argc, char** argv) {
    return {argv + std::min(argc, 1), argv + argc};
}

std::string ComputerName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

bool IsTerminal(std::FILE* stream) {
    return stream && isatty(fileno(stream)) == 1;
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    const std::string_view path{buffer, length > 0 ? static_cast<std::size_t>(length) : 0};
    // For "/opt/app/run" rfind gives 8, so the nine characters "/opt/app/" are kept. With no link
    // read, npos + 1 wraps to 0 and the result is empty.
    return std::string{path.substr(0, path.rfind('/') + 1)};
}

std::string_view SharedLibrary::Extension() {
    return ".so";
}

bool SharedLibrary::IsLoaded(std::string_view path) {
    void* const handle = dlopen(NativePathText(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which has to be given back.
    if (handle) dlclose(handle);
    return handle != nullptr;
}

SharedLibrary::SharedLibrary(std::string_view path)
    : handle_{dlopen(NativePathText(path).c_str(), RTLD_NOW | RTLD_LOCAL)} {
    if (handle_) return;
    const char* const reason = dlerror();
    error_ = reason ? reason : "the system gives no reason";
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

SharedLibrary::Symbol SharedLibrary::FindSymbol(const char* name) const {
    return handle_ ? reinterpret_cast<Symbol>(dlsym(handle_, name)) : nullptr;
}

}  // namespace zntkit::platform
