#pragma once

#include "platform/locks.h"

namespace zntkit {

// The kit's lock. The thread that holds it may enter it again.
class KCriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    platform::RecursiveMutex mutex_;
};

// Holds a critical section to the end of the scope.
class ScopedLock {
public:
    explicit ScopedLock(KCriticalSection& section) : section_(section) { section_.Enter(); }
    ~ScopedLock() { section_.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    KCriticalSection& section_;
};

}  // namespace zntkit
