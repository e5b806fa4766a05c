#include "platform/memory.h"

#include <sys/mman.h>

#include <memory>

namespace zntkit::platform {

void PreferHugePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
    // Only pages that lie wholly inside the block: its neighbours may be the host's.
    constexpr std::size_t kHugePageSize = 2 << 20;
    if (std::align(kHugePageSize, kHugePageSize, block, size))
        madvise(block, size - size % kHugePageSize, MADV_HUGEPAGE);
#endif
}

}  // namespace zntkit::platform
