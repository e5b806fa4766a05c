#include "toolkit/core/private_folder.h"

#include <new>

#include "platform/file_system.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"

namespace zntkit {

std::shared_ptr<const PrivateFolder> PrivateFolder::Make(std::string_view prefix) {
    const std::optional<std::string> path = platform::MakePrivateFolder(KFbxGetTempFolder(), prefix);
    if (!path) return nullptr;
    try {
        KString name = WithTrailingSeparator(*path);
        if (name.IsValid()) return std::shared_ptr<const PrivateFolder>(new PrivateFolder(std::move(name)));
    } catch (const std::bad_alloc&) {
        platform::RemoveEmptyFolder(*path);
        throw;
    }
    platform::RemoveEmptyFolder(*path);
    return nullptr;
}

PrivateFolder::~PrivateFolder() {
    try {
        if (path_.IsValid()) platform::RemoveTree(path_.View());
    } catch (const std::bad_alloc&) {
        // Left for the system to clear away with its other temporary files.
    }
}

}  // namespace zntkit
