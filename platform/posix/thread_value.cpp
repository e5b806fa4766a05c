#include "platform/thread_value.h"

#include <pthread.h>

namespace zntkit::platform {
namespace {

pthread_key_t Key(std::uintptr_t slot) {
    return static_cast<pthread_key_t>(slot);
}

}  // namespace

// A library's thread_local gets its memory on a thread's first use, and the loader gives up the process when
// there is none. A key's first setting may need memory too, but says so.
ThreadValue::ThreadValue() noexcept {
    pthread_key_t key{};
    valid_ = pthread_key_create(&key, nullptr) == 0;
    slot_ = valid_ ? static_cast<std::uintptr_t>(key) : 0;
}

ThreadValue::~ThreadValue() {
    if (valid_) pthread_key_delete(Key(slot_));
}

std::uintptr_t ThreadValue::Get() const noexcept {
    return valid_ ? reinterpret_cast<std::uintptr_t>(pthread_getspecific(Key(slot_))) : 0;
}

bool ThreadValue::Set(std::uintptr_t value) noexcept {
    return valid_ && pthread_setspecific(Key(slot_), reinterpret_cast<void*>(value)) == 0;
}

}  // namespace zntkit::platform
