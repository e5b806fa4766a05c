// The module's share of the process's slots for the values of threads. The threads runtime that the module
// carries takes one the first time that a thread asks who it is, as the C++ library does when it throws or
// runs a function once, and never gives it back: a host that loaded and unloaded the library lost one each
// time, and was ended once the process had none left, after about a thousand. So the module's link
// (loader/CMakeLists.txt) hands every slot that its code takes or gives back to the two functions here, and
// those still taken go back as the module is unloaded. Only the module compiles this.
#include <windows.h>

#include <atomic>

#include "platform/system.h"

extern "C" {
extern decltype(&TlsAlloc) __real___imp_TlsAlloc;
extern decltype(&TlsFree) __real___imp_TlsFree;
}

namespace {

// The runtime's slot and the library's own values, which give theirs back themselves while the library ends.
constexpr int kMostNotedSlots = 16;
// A slot's index plus one, or 0 for a free place. A slot that finds no place stays taken, as before.
constinit std::atomic<DWORD> noted_slots[kMostNotedSlots] = {};

DWORD WINAPI NotedTlsAlloc() {
    const DWORD slot = __real___imp_TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return slot;
    for (std::atomic<DWORD>& place : noted_slots) {
        DWORD free = 0;
        if (place.compare_exchange_strong(free, slot + 1)) break;
    }
    return slot;
}

// The note goes first, so that another thread that is given the slot next notes it anew.
BOOL WINAPI NotedTlsFree(DWORD slot) {
    for (std::atomic<DWORD>& place : noted_slots) {
        DWORD noted = slot + 1;
        if (place.compare_exchange_strong(noted, 0)) break;
    }
    return __real___imp_TlsFree(slot);
}

// Made first, so destroyed last, once the module's other statics are gone. At the end of a process the slots
// stay: a module of the host that is detached later may still call a loader, and the system takes them back.
struct SlotsGivenBack {
    ~SlotsGivenBack() {
        if (zntkit::platform::OtherThreadsStopped()) return;
        for (std::atomic<DWORD>& place : noted_slots) {
            if (const DWORD noted = place.exchange(0)) __real___imp_TlsFree(noted - 1);
        }
    }
};
[[gnu::init_priority(101)]] SlotsGivenBack slots_given_back;

}  // namespace

extern "C" {
decltype(&TlsAlloc) __wrap___imp_TlsAlloc = NotedTlsAlloc;
decltype(&TlsFree) __wrap___imp_TlsFree = NotedTlsFree;
}
