// Large pages need a privilege that hosts don't hold, and the C runtime already takes large blocks from the
// system apart and hands them back when they are freed. So nothing is mapped here, and every block is the
// runtime's.
#include "platform/common/page_mapping.h"

namespace zntkit::platform::pages {

std::size_t MappedLength(std::size_t) noexcept {
    return 0;
}

void* Map(std::size_t) noexcept {
    return nullptr;
}

void Unmap(void*, std::size_t) noexcept {}

void* Extend(void*, std::size_t, std::size_t) noexcept {
    return nullptr;
}

}  // namespace zntkit::platform::pages
