#pragma once

#include <memory>
#include <string>

#include "platform/process.h"
#include "znt/loader.h"

namespace znthost {

using LoaderPtr = std::unique_ptr<I3DLoader, decltype(&Release3DLoader)>;

// The plug-in library that lies beside the running program. It must outlive its loaders.
class Plugin {
public:
    Plugin();

    static std::string GetPath();

    explicit operator bool() const { return allocate_ && release_; }

    LoaderPtr NewLoader() const { return {allocate_(), release_}; }

private:
    zntkit::platform::SharedLibrary library_;
    decltype(&Allocate3DLoader) allocate_;
    decltype(&Release3DLoader) release_;
};

}  // namespace znthost
