/*
 * Destroys the pthread mutex inside a standard lock, which no thread may hold or use afterwards.
 */
#include "platform/locks.h"

#include <pthread.h>

namespace zntkit::platform {

void ReleaseLock(std::mutex& lock) noexcept {
    pthread_mutex_destroy(lock.native_handle());
}

void ReleaseLock(std::recursive_mutex& lock) noexcept {
    pthread_mutex_destroy(lock.native_handle());
}

}  // namespace zntkit::platform
