#pragma once

#include <memory>
#include <vector>

#include "toolkit/object/message/message.h"

namespace zntkit {

class KFbxMessageListener {
public:
    virtual ~KFbxMessageListener() = default;
    // The message may be gone after the call.
    virtual void Receive(const KFbxMessage& message) = 0;
};

// Hands messages to its listeners, which it doesn't own, in order of addition.
class KFbxMessageEmitter {
public:
    // The listener's index; -1 for null.
    int AddListener(KFbxMessageListener* listener);
    // Removes its first occurrence.
    void RemoveListener(KFbxMessageListener* listener);
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
    // Null when out of range.
    KFbxMessageListener* GetListener(int index) const;

    // Answers the number of listeners.
    int Emit(const KFbxMessage& message);
    void EmitAndDelete(std::unique_ptr<KFbxMessage> message);

private:
    std::vector<KFbxMessageListener*> listeners_;
};

}  // namespace zntkit
