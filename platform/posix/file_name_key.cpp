/*
 * A key differs from its path only in separators; a stored name not at all.
 */
#include "platform/file_name_key.h"

#include "platform/file_system.h"

namespace zntkit::platform {

std::string FileNameKey(std::string_view path) {
    return NativePath(path);
}

std::string StoredFileName(std::string_view name) {
    return std::string(name);
}

}  // namespace zntkit::platform
