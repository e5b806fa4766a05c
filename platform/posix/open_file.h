// How OpenFile opens what its look found, apart, so that tests can take the way of a system without /proc.
#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace zntkit::platform {

// The folder in which the system lists the calling thread's descriptors by number.
constexpr std::string_view kThreadDescriptors = "/proc/thread-self/fd/";

// OpenFile, opening the file that a look found through `descriptors`, a folder of the calling thread's
// descriptors; where there is no such folder, the name is opened again, and kept only where it still leads
// to the regular file that was looked at.
File OpenFileThrough(std::string_view descriptors, std::string_view path, std::string_view mode_text,
                     Links links = Links::kFollow);

}  // namespace zntkit::platform
