#include "platform/thread_value.h"

#include <windows.h>

namespace zntkit::platform {
namespace {

// A thread's first setting of a slot beyond the first 64 makes room for more, which can fail. Reading and
// writing a slot also reset the caller's last error, which must survive for whoever reads it next.
class LastErrorKept {
public:
    LastErrorKept() : error_{GetLastError()} {}
    LastErrorKept(const LastErrorKept&) = delete;
    LastErrorKept& operator=(const LastErrorKept&) = delete;
    ~LastErrorKept() { SetLastError(error_); }

private:
    DWORD error_;
};

}  // namespace

ThreadValue::ThreadValue() noexcept {
    const DWORD index = TlsAlloc();
    slot_ = index;
    valid_ = index != TLS_OUT_OF_INDEXES;
}

ThreadValue::~ThreadValue() {
    if (valid_) TlsFree(static_cast<DWORD>(slot_));
}

std::uintptr_t ThreadValue::Get() const noexcept {
    if (!valid_) return 0;
    const LastErrorKept error;
    return reinterpret_cast<std::uintptr_t>(TlsGetValue(static_cast<DWORD>(slot_)));
}

bool ThreadValue::Set(std::uintptr_t value) noexcept {
    if (!valid_) return false;
    const LastErrorKept error;
    return TlsSetValue(static_cast<DWORD>(slot_), reinterpret_cast<void*>(value)) != FALSE;
}

}  // namespace zntkit::platform
