#include "platform/locks.h"

namespace zntkit::platform {

// The C library takes nothing for a lock.
void ReleaseLock(std::mutex&) noexcept {}

void ReleaseLock(std::recursive_mutex&) noexcept {}

}  // namespace zntkit::platform
