#include "platform/memory.h"

namespace zntkit::platform {

// Large pages need a privilege that hosts don't hold.
void PreferHugePages(void*, std::size_t) noexcept {}

}  // namespace zntkit::platform
