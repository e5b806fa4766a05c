#pragma once

#include <cstdint>

namespace zntkit {

class KPlug;

// In each pair up to kDisconnectedDst, the first goes to the destination and the second to the source.
enum class KNoticeCode {
    kMayConnectSrc = 0,  // answering false to these two refuses the connection
    kMayConnectDst = 1,
    kConnectingSrc = 2,
    kConnectingDst = 3,
    kConnectedSrc = 4,
    kConnectedDst = 5,
    kDisconnectingSrc = 6,
    kDisconnectingDst = 7,
    kDisconnectedSrc = 8,
    kDisconnectedDst = 9,
    kSourceReplaceBegins = 10,  // to the source of a link that is being replaced
    kSourceReplaceEnds = 11,
    kDestinationReplaceBegins = 12,
    kDestinationReplaceEnds = 13,
    kFirstRelay = 14,  // no plug sends these two; an object passes them on as events
    kSecondRelay = 15,
    kSignalOn = 16,
    kSignalOff = 17,
};

// The children through which a notice came up, nearest first.
struct KNoticeChain {
    const KNoticeChain* previous;
    KPlug* plug;
};

// A change to the connections of `subject`.
struct KPlugNotice {
    KNoticeCode code;
    KPlug* subject = nullptr;
    int index = -1;  // in the subject's list, where that is known
    KPlug* other = nullptr;
    std::uint8_t flags = 0;
    KPlug* replacement = nullptr;
    const KNoticeChain* chain = nullptr;
};

enum class KPlugEventCode {
    kDestroyed = 23,
    kActivated = 24,
    kDeactivated = 25,
    kActiveConfirmed = 26,
    kRenaming = 27,
    kRenamed = 28,
    kNameSpaceChanging = 29,
    kNameSpaceChanged = 30,
    kRangeChanged = 31,
};

// Something that happened to `subject`, on its way up through the parents.
struct KPlugEvent {
    KPlugEventCode code;
    KPlug* subject = nullptr;
    const char* new_text = nullptr;
    const char* old_text = nullptr;
};

}  // namespace zntkit
