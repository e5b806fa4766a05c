// A folder of the library's own in the system's temporary folder, for what a load must write when the
// model's folder can't take it.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/core/string.h"

namespace zntkit {

// Closed to other users, and removed with all that it holds when the last share of it goes.
class PrivateFolder {
public:
    // A new folder whose name starts with `prefix`; null when none can be made.
    static std::shared_ptr<const PrivateFolder> Make(std::string_view prefix);

    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    // Without memory for the walk, what the folder holds stays.
    ~PrivateFolder();

    // With a trailing separator.
    const KString& Path() const { return path_; }

private:
    explicit PrivateFolder(KString path) : path_(std::move(path)) {}

    KString path_;
};

}  // namespace zntkit
