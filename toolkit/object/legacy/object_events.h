#pragma once

#include <cstdint>

#include "toolkit/object/legacy/callback_list.h"
#include "toolkit/object/legacy/plug_handle.h"

namespace zntkit {

// What an object's hooks are told about its connections, its properties and the lists it observes.
enum class KChangeCode {
    kClearing = 0,
    kAdding = 1,
    kRemoving = 2,
    kAdded = 4,
    kRemoved = 5,
    kSignalOn = 6,
    kSignalOff = 7,
    kAddingProperty = 8,
    kRemovingProperty = 9,
    kAddedProperty = 11,
    kRemovedProperty = 12,
    kFirstRelay = 14,
    kSecondRelay = 15,
};

enum class KObjectEventCode {
    kDestroying = 1,
    kSourceConnected = 4,
    kSourceDisconnected = 5,
    kActivated = 6,
    kDeactivated = 7,
    kRenaming = 8,
    kNameSpaceChanging = 9,
    kRawRenaming = 10,
    kRawNameSpaceChanging = 11,
    kRenamed = 12,
    kNameSpaceChanged = 13,
    kRawRenamed = 14,
    kRawNameSpaceChanged = 15,
    kMarked = 16,
    kUnmarked = 17,
    kEvent25 = 25,
    kEvent26 = 26,
    kActiveConfirmed = 27,
    kSourceConnecting = 30,
    kSourceDisconnecting = 31,
    kSourcesChanged = 33,
    kFirstRelay = 34,
    kSecondRelay = 35,
};

// What an object tells its owner and its destination objects.
struct KObjectEvent {
    KObjectEventCode code;
    KObject* object = nullptr;
    const char* text = nullptr;
    int index = -1;
};

// What the callbacks in an object's event list receive.
struct KObjectConnectionEvent : KCallbackEvent {
    static constexpr std::uint32_t kType = 336738;

    KObject* object = nullptr;
    HdlKObject handle;
    HdlKObject other;
    KChangeCode code = KChangeCode::kAdding;
};

}  // namespace zntkit
