// The pages that this process, and the library that it loads, take anew from the system, as the kernel sees
// them: what any module maps itself, and what the C library's heap maps for its large blocks and its arena.
#pragma once

#include <cstdint>

namespace zntbench {

// So far, over the whole process: the length of every anonymous mapping that can be read or written, and what
// a mapping grew by. Address space reserved with no access costs the kernel no page, so it isn't counted.
std::uint64_t MappedBytes();

// The part of MappedBytes that the C library's heap mapped for libxml2's requests. The library leaves that
// heap alone, so this part is libxml2's to answer for.
std::uint64_t MappedForXmlBytes();

}  // namespace zntbench
