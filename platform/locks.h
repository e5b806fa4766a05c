// The C++ library's locks as they are, except that they give back what the threads library took for them once
// they are destroyed. The one of Windows takes a block of the C allocator for a lock when it is first locked,
// and gives it back only to its own call that destroys the lock, which the C++ library's locks never make: a
// lock of each loader, and of each object that has one, would stay behind for good.
#pragma once

#include <mutex>

namespace zntkit::platform {

// For a lock that no thread holds any more, just before it is destroyed.
void ReleaseLock(std::mutex& lock) noexcept;
void ReleaseLock(std::recursive_mutex& lock) noexcept;

template <class Lock>
class Released : public Lock {
public:
    constexpr Released() noexcept = default;
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released() { ReleaseLock(*this); }
};

using Mutex = Released<std::mutex>;
using RecursiveMutex = Released<std::recursive_mutex>;

}  // namespace zntkit::platform
