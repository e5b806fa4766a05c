#pragma once

#include <memory>
#include <string>

#include "platform/process.h"
#include "znt/loader.h"

namespace znthost {

using LoaderPtr = std::unique_ptr<I3DLoader, decltype(&Release3DLoader)>;

// The plug-in library. It must outlive its loaders.
class Plugin {
public:
    // The library beside the running program, or else where an install puts it.
    Plugin();
    explicit Plugin(const std::string& path);

    // Of the library that Plugin() loads: the first of the two places that holds one.
    static std::string GetPath();

    explicit operator bool() const { return allocate_ && release_; }

    // Why there is no plug-in, for a person to act on; empty when there is one.
    const std::string& GetProblem() const { return problem_; }

    LoaderPtr NewLoader() const { return {allocate_(), release_}; }

private:
    zntkit::platform::SharedLibrary library_;
    decltype(&Allocate3DLoader) allocate_;
    decltype(&Release3DLoader) release_;
    std::string problem_;
};

}  // namespace znthost
