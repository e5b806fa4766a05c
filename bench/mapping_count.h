// The pages that this process, and the library that it loads, take anew from the system.
#pragma once

#include <cstdint>

namespace zntbench {

// So far: the length of every mapping that can be read or written, and what a mapping grew by. Address space
// reserved with no access costs the kernel no page, so it isn't counted.
std::uint64_t MappedBytes();

}  // namespace zntbench
