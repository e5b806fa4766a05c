#pragma once

#include <cstddef>

namespace zntkit::platform {

// A hint for a fresh block that is about to be filled from end to end. Faulting a large one in page by page
// can take longer than decoding it.
void PreferHugePages(void* block, std::size_t size) noexcept;

}  // namespace zntkit::platform
