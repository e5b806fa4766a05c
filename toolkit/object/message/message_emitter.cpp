/*
 * Keeps a plain list of listener pointers and passes each message to them synchronously, on the
 * caller's thread. A listener must be removed before it is destroyed, since the list neither owns
 * nor tracks it.
 */
#include "toolkit/object/message/message_emitter.h"

#include <algorithm>

namespace zntkit {

// Duplicates are accepted: a listener added twice receives each message twice and needs two
// removals.
int KFbxMessageEmitter::AddListener(KFbxMessageListener* listener) {
    if (!listener) return -1;
    listeners_.push_back(listener);
    return GetListenerCount() - 1;
}

void KFbxMessageEmitter::RemoveListener(KFbxMessageListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

KFbxMessageListener* KFbxMessageEmitter::GetListener(int index) const {
    return index >= 0 && index < GetListenerCount() ? listeners_[index] : nullptr;
}

int KFbxMessageEmitter::Emit(const KFbxMessage& message) {
    // By index, since a listener may add or remove listeners.
    for (int i = 0; i < GetListenerCount(); ++i) {
        listeners_[i]->Receive(message);
    }
    return GetListenerCount();
}

// The message is destroyed when this call ends, after the listeners have run.
void KFbxMessageEmitter::EmitAndDelete(std::unique_ptr<KFbxMessage> message) {
    if (message) Emit(*message);
}

}  // namespace zntkit
