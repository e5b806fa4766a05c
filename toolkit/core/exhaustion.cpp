#include "toolkit/core/exhaustion.h"

#include <new>

namespace zntkit {
namespace {

thread_local std::uint64_t noted = 0;

}  // namespace

void NoteExhaustion() noexcept {
    ++noted;
}

ExhaustionWatch::ExhaustionWatch() noexcept : noted_before_(noted) {}

void ExhaustionWatch::Check() const {
    if (noted != noted_before_) throw std::bad_alloc();
}

}  // namespace zntkit
