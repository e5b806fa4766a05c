#include "toolkit/core/lasting.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace zntkit {
namespace {

// The uses that live, or kEnded once the library has ended with none.
constexpr std::uint32_t kEnded = UINT32_MAX;
constinit std::atomic<std::uint32_t> uses = 0;

}  // namespace

LibraryUse::LibraryUse() {
    std::uint32_t count = uses.load();
    do {
        if (count == kEnded || count == kEnded - 1) throw std::bad_alloc();
    } while (!uses.compare_exchange_weak(count, count + 1));
}

LibraryUse::~LibraryUse() {
    uses.fetch_sub(1);
}

bool EndLibraryIfUnused() noexcept {
    std::uint32_t count = 0;
    return uses.compare_exchange_strong(count, kEnded) || count == kEnded;
}

}  // namespace zntkit
