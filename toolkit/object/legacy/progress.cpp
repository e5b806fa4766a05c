/*
 * Keeps a default progress object, made on demand, in one atomic slot, and implements the small
 * state of KProgress: two texts and two cancel flags.
 */
#include "toolkit/object/legacy/progress.h"

#include <atomic>
#include <memory>

#include "platform/lasting_blocks.h"
#include "toolkit/core/lasting.h"

namespace zntkit {
namespace {

// Frees a default object that nobody destroyed when the library is unloaded.
struct DefaultSlot {
    std::atomic<KProgress*> progress = nullptr;

    ~DefaultSlot() { delete progress.load(); }
};

constinit Lasting<DefaultSlot> default_slot;

}  // namespace

KProgress::~KProgress() {
    KProgress* self = this;
    // Empties the slot only if it holds this object; other progress objects leave the default
    // alone.
    default_slot->progress.compare_exchange_strong(self, nullptr);
}

IProgress* KProgress::GetDefaultProgress() {
    KProgress* existing = default_slot->progress;
    if (existing) return existing;
    // It lasts as long as the library, unless someone destroys it.
    const platform::LastingBlocks lasting;
    auto created = std::make_unique<KProgress>();
    // When two threads create at once, the losing exchange loads the winner into `existing`, and
    // unique_ptr frees the loser's object.
    return default_slot->progress.compare_exchange_strong(existing, created.get()) ? created.release()
                                                                                   : existing;
}

void* KProgress::QueryInterface(KInterfaceId id) {
    if (id == KInterfaceId::kRoot || id == KInterfaceId::kRegister) return static_cast<IRegister*>(this);
    return id == KInterfaceId::kProgress ? static_cast<IProgress*>(this) : nullptr;
}

void KProgress::SetTitle(TextView title) {
    title_ = title;
    status_.Clear();
}

void KProgress::Reset() {
    cancel_requested_ = false;
    cancel_taken_ = false;
}

bool KProgress::TakeCancelRequest() {
    cancel_taken_ = true;
    // The request stays set, so later calls answer true as well until Reset.
    return cancel_requested_;
}

}  // namespace zntkit
