#include "platform/file_name_key.h"

#include "platform/file_system.h"

namespace zntkit::platform {

std::string FileNameKey(std::string_view path) {
    return NativePath(path);
}

}  // namespace zntkit::platform
