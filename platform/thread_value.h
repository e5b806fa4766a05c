// A thread_local may take memory when a thread first uses it, and where that fails the runtime gives up and
// takes the host's process with it. These values live in the system's own slots for each thread instead.
#pragma once

#include <cstdint>

namespace zntkit::platform {

// One value of pointer size for each thread, 0 until the thread sets it. Make each once, as a static of
// namespace scope, so that its slot is taken as the library starts and given back as it goes.
class ThreadValue {
public:
    ThreadValue() noexcept;
    ThreadValue(const ThreadValue&) = delete;
    ThreadValue& operator=(const ThreadValue&) = delete;
    ~ThreadValue();

    std::uintptr_t Get() const noexcept;

    // False, and the value as it was, when the system had no slot or no memory for it. Once a thread has set
    // a value, its later settings succeed.
    bool Set(std::uintptr_t value) noexcept;

private:
    std::uintptr_t slot_;
    bool valid_;
};

}  // namespace zntkit::platform
