// The copy of a path that a call to the system is handed. A file may name a path as long as it likes, so the
// copy lies in the library's own blocks, never in the host's heap.
#pragma once

#include <string>
#include <string_view>

#include "platform/memory.h"

namespace zntkit::platform {

using NativeText = std::basic_string<char, std::char_traits<char>, BlockAllocator<char>>;

// As NativePath gives it.
NativeText NativePathText(std::string_view path);

}  // namespace zntkit::platform
