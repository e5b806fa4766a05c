#include "toolkit/core/exhaustion.h"

#include <atomic>
#include <new>

#include "platform/thread_value.h"
#include "toolkit/core/lasting.h"

namespace zntkit {
namespace {

Lasting<platform::ThreadValue> noted;

// Notes that the system had no room to keep for their thread. Every watch sees them, which fails more than
// needs to, but never lets a failure pass.
std::atomic<std::uintptr_t> unplaced{0};

}  // namespace

void NoteExhaustion() noexcept {
    if (!noted->Set(noted->Get() + 1)) unplaced.fetch_add(1, std::memory_order_relaxed);
}

ExhaustionWatch::ExhaustionWatch() noexcept
    : noted_before_{noted->Get()}, unplaced_before_{unplaced.load(std::memory_order_relaxed)} {}

void ExhaustionWatch::Check() const {
    if (noted->Get() != noted_before_ || unplaced.load(std::memory_order_relaxed) != unplaced_before_)
        throw std::bad_alloc();
}

}  // namespace zntkit
