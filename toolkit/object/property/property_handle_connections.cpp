// The connections of a property handle.
#include <algorithm>
#include <new>

#include "toolkit/object/object.h"
#include "toolkit/object/property/property_handle.h"
#include "toolkit/object/property/property_page.h"
#include "toolkit/object/query.h"

namespace zntkit {
namespace {

using State = KFbxConnectionNotify::State;
using Direction = KFbxConnectionNotify::Direction;

// Up to this many connections are filtered on the spot, which spares most objects the memory of a view.
constexpr int kMaxScannedConnections = 8;

// Null for an invalid handle, and also for a property that has no point yet. Unlike the lambda in
// Connect, this lookup creates nothing.
KFbxConnectionPoint* PointOf(const KFbxPropertyHandle& property) {
    return property.IsValid() ? property.GetPage()->FindConnectionPoint(property.GetId()) : nullptr;
}

// A connection to an object is held as one to its root property, so the calls that take an object
// come through here.
KFbxPropertyHandle RootOf(const KFbxObject* object) {
    return object ? object->RootProperty : KFbxPropertyHandle();
}

// The connections on one side of a property that a filter accepts. Good until they change.
class Selection {
public:
    Selection(const KFbxPropertyHandle& property, ConnectionSide side, KFbxConnectionPointFilter* filter)
        : point_(PointOf(property)), side_(side), filter_(filter) {
        // Without a filter the point's own list is already the answer. A null point counts 0 and
        // so returns here too, which is what allows the dereference below. Eight connections are
        // still scanned; the ninth makes a view worth its memory.
        if (!filter_ || GetListCount() <= kMaxScannedConnections) return;
        try {
            // Clearing the filter makes later counts and lookups read the view directly. It has to
            // come second: when making the view throws, neither member has changed and the
            // selection goes on scanning the full list.
            point_ = point_->GetSubConnectionPoint(filter_);
            filter_ = nullptr;
        } catch (const std::bad_alloc&) {
            // Teardown walks connections and must not fail; scanning gives the same answers.
        }
    }

    // While a filter is set, each call runs it over the whole list again, so loops should take the
    // count once, as FindSrc does.
    int GetCount() const {
        if (!filter_) return GetListCount();
        int count = 0;
        for (int position = 0; position < GetListCount(); ++position)
            count += Accepted(position) != nullptr;
        return count;
    }

    KFbxPropertyHandle At(int index) const {
        const KFbxConnectionPoint* other = Find(index);
        return other ? KFbxPropertyHandle::FromConnectionPoint(*other) : KFbxPropertyHandle();
    }

private:
    int GetListCount() const { return point_ ? point_->GetConnections(side_).GetCount() : 0; }

    // Needs both a point and a filter. GetCount and Find test the filter first, and a null point
    // never gets them into their loops.
    const KFbxConnectionPoint* Accepted(int position) const {
        const ConnectionList::Connection connection = point_->GetConnections(side_).At(position);
        return filter_->IsValidConnection(*connection.point, connection.type) ? connection.point : nullptr;
    }

    // The index counts accepted connections, not list positions. If the filter accepts positions
    // 1, 3 and 4, index 1 drops to 0 at position 1 and is met at position 3. A negative index or
    // one past the end gives null, which At turns into an empty handle.
    const KFbxConnectionPoint* Find(int index) const {
        if (!point_ || index < 0) return nullptr;
        if (!filter_) return point_->GetConnected(side_, index);
        for (int position = 0; position < GetListCount(); ++position) {
            const KFbxConnectionPoint* other = Accepted(position);
            if (other && index-- == 0) return other;
        }
        return nullptr;
    }

    KFbxConnectionPoint* point_;
    ConnectionSide side_;
    KFbxConnectionPointFilter* filter_;  // null when the point's list needs no more filtering
};

// One connection or disconnection, announced to the owners of both properties.
struct Change {
    // The notices carry the addresses of these two handles, so a Change must stay alive while its
    // owners are being told.
    KFbxPropertyHandle source;
    KFbxPropertyHandle destination;
    Direction direction;

    // A property without an owner has nobody to object, which counts as consent.
    static bool Notify(const KFbxPropertyHandle& property, const KFbxConnectionNotify& notify) {
        KFbxObject* owner = property.GetOwner();
        return !owner || owner->ConnectNotify(notify);
    }
    // The source's owner is asked first, and its refusal ends the matter before the destination's
    // owner hears anything. An object that owns both properties is asked twice.
    bool Request(State state) const {
        const KFbxConnectionNotify notify{state, direction, &source, &destination};
        return Notify(source, notify) && Notify(destination, notify);
    }
    // The answers are dropped: consent was settled by Request, and the second owner must hear the
    // news whatever the first one returns.
    void Announce(State state) const {
        const KFbxConnectionNotify notify{state, direction, &source, &destination};
        Notify(source, notify);
        Notify(destination, notify);
    }
};

// A type has two small fields, each with a default for when the caller leaves it at 0.
ConnectionType WithDefaults(int type) {
    constexpr int kFirstField = 0x03, kFirstDefault = 0x02;
    constexpr int kSecondField = 0x1C, kSecondDefault = 0x04;
    // So 0 becomes 0x06, 0x01 becomes 0x05 and 0x08 becomes 0x0A. Bits outside the two fields pass
    // through unchanged.
    if ((type & kFirstField) == 0) type |= kFirstDefault;
    if ((type & kSecondField) == 0) type |= kSecondDefault;
    return static_cast<ConnectionType>(type);
}

// The owners hear of the change before and after it, even when it can't be made: one that keeps track of
// its connections asks them, rather than trusting the notice.
bool Connect(const Change& change, int type) {
    // Asking comes before any point is made, so a refusal leaves both pages as they were and no
    // kConnecting goes out.
    if (!change.Request(State::kConnectRequest)) return false;
    change.Announce(State::kConnecting);
    // A property other than the root gets its point here, with its first connection, so that the
    // many that are never connected don't carry one.
    const auto point_of = [](const KFbxPropertyHandle& property) {
        return property.IsValid() ? property.GetPage()->MakeConnectionPoint(property.GetId()) : nullptr;
    };
    const bool connected = KFbxConnectionPoint::Connect(point_of(change.source), point_of(change.destination),
                                                        WithDefaults(type));
    change.Announce(State::kConnected);
    return connected;
}

// Takes the same steps as Connect but only looks the points up: a property without a point has no
// connection to cut, so there is no reason to make one.
bool Disconnect(const Change& change) {
    if (!change.Request(State::kDisconnectRequest)) return false;
    change.Announce(State::kDisconnecting);
    const bool disconnected =
        KFbxConnectionPoint::Disconnect(PointOf(change.source), PointOf(change.destination));
    change.Announce(State::kDisconnected);
    return disconnected;
}

}  // namespace

KFbxPropertyHandle KFbxPropertyHandle::FromConnectionPoint(const KFbxConnectionPoint& point) {
    return KFbxPropertyPage::PropertyOf(point);
}

// This and ConnectDst put the pair in the order source, destination and note in the direction
// which end was asked, so that one Connect serves both. An empty handle fails before any owner is
// notified.
bool KFbxPropertyHandle::ConnectSrc(const KFbxPropertyHandle& source, int type) const {
    return page_ && Connect({source, *this, Direction::kAskedOnDestination}, type);
}

bool KFbxPropertyHandle::ConnectDst(const KFbxPropertyHandle& destination, int type) const {
    return page_ && Connect({*this, destination, Direction::kAskedOnSource}, type);
}

bool KFbxPropertyHandle::DisconnectSrc(const KFbxPropertyHandle& source) const {
    return page_ && Disconnect({source, *this, Direction::kAskedOnDestination});
}

bool KFbxPropertyHandle::DisconnectDst(const KFbxPropertyHandle& destination) const {
    return page_ && Disconnect({*this, destination, Direction::kAskedOnSource});
}

// Asking makes no points, and a property that has none is connected to nothing.
bool KFbxPropertyHandle::IsConnectedSrcProperty(const KFbxPropertyHandle& source) const {
    const KFbxConnectionPoint* point = PointOf(*this);
    return point && point->IsConnectedSrc(PointOf(source));
}

// Puts the question to the other end, so the two ways of asking about one connection can't
// disagree.
bool KFbxPropertyHandle::IsConnectedDstProperty(const KFbxPropertyHandle& destination) const {
    return destination.IsConnectedSrcProperty(*this);
}

// Each call builds its own Selection, so a count and the indexes used after it agree only while
// the connections stay the same.
int KFbxPropertyHandle::GetSrcCount(KFbxConnectionPointFilter* filter) const {
    return Selection(*this, ConnectionSide::kSources, filter).GetCount();
}

int KFbxPropertyHandle::GetDstCount(KFbxConnectionPointFilter* filter) const {
    return Selection(*this, ConnectionSide::kDestinations, filter).GetCount();
}

KFbxPropertyHandle KFbxPropertyHandle::GetSrc(KFbxConnectionPointFilter* filter, int index) const {
    return Selection(*this, ConnectionSide::kSources, filter).At(index);
}

KFbxPropertyHandle KFbxPropertyHandle::GetDst(KFbxConnectionPointFilter* filter, int index) const {
    return Selection(*this, ConnectionSide::kDestinations, filter).At(index);
}

KFbxPropertyHandle KFbxPropertyHandle::FindSrc(KFbxConnectionPointFilter* filter, const char* name,
                                               int start_index) const {
    const std::string_view wanted = TextView(name);
    const Selection sources(*this, ConnectionSide::kSources, filter);
    // A negative start is raised to 0. One Selection serves the whole search, so a long list is
    // filtered into a view once and not again for each index.
    for (int index = std::max(start_index, 0), count = sources.GetCount(); index < count; ++index) {
        const KFbxPropertyHandle source = sources.At(index);
        // A root property stands for its object and is matched by the object's name. A root
        // without an owner falls back to its own property name.
        const KFbxObject* object = source.IsRoot() ? source.GetOwner() : nullptr;
        if (wanted == (object ? object->GetName() : source.GetName())) return source;
    }
    return {};
}

// Runs from the last index down because each cut shortens the list: three sources go as 2, 1, 0,
// while counting up would skip the one that moves into the freed place. The index falls even when
// an owner refuses, so a refusal can't stall the loop.
void KFbxPropertyHandle::DisconnectAllSrc(KFbxConnectionPointFilter* filter) const {
    for (int index = GetSrcCount(filter) - 1; index >= 0; --index)
        DisconnectSrc(GetSrc(filter, index));
}

void KFbxPropertyHandle::DisconnectAllDst() const {
    for (int index = GetDstCount() - 1; index >= 0; --index)
        DisconnectDst(GetDst(nullptr, index));
}

// Testing for null here means that no owner is asked about an object that isn't there.
bool KFbxPropertyHandle::ConnectSrcObject(const KFbxObject* object, int type) const {
    return object && ConnectSrc(RootOf(object), type);
}

bool KFbxPropertyHandle::ConnectDstObject(const KFbxObject* object, int type) const {
    return object && ConnectDst(RootOf(object), type);
}

bool KFbxPropertyHandle::DisconnectSrcObject(const KFbxObject* object) const {
    return object && DisconnectSrc(RootOf(object));
}

bool KFbxPropertyHandle::DisconnectDstObject(const KFbxObject* object) const {
    return object && DisconnectDst(RootOf(object));
}

bool KFbxPropertyHandle::IsConnectedSrcObject(const KFbxObject* object) const {
    return IsConnectedSrcProperty(RootOf(object));
}

bool KFbxPropertyHandle::IsConnectedDstObject(const KFbxObject* object) const {
    return IsConnectedDstProperty(RootOf(object));
}

int KFbxPropertyHandle::GetSrcObjectCount() const {
    return GetSrcObjectCountByClass(KFbxObject::ClassId);
}

int KFbxPropertyHandle::GetSrcObjectCountByClass(const KFbxClassId& class_id) const {
    // The temporary query lasts to the end of the full expression and so covers the whole call. A
    // filter pointer kept in a variable would outlast the query that gave it.
    return GetSrcCount(KFbxQueryClassId(class_id).GetFilter());
}

int KFbxPropertyHandle::GetDstObjectCountByClass(const KFbxClassId& class_id) const {
    return GetDstCount(KFbxQueryClassId(class_id).GetFilter());
}

KFbxObject* KFbxPropertyHandle::GetSrcObject(int index) const {
    return GetSrcObjectByClass(KFbxObject::ClassId, index);
}

KFbxObject* KFbxPropertyHandle::GetSrcObjectByClass(const KFbxClassId& class_id, int index) const {
    return GetSrc(KFbxQueryClassId(class_id).GetFilter(), index).GetOwner();
}

KFbxObject* KFbxPropertyHandle::GetDstObjectByClass(const KFbxClassId& class_id, int index) const {
    return GetDst(KFbxQueryClassId(class_id).GetFilter(), index).GetOwner();
}

// The start index counts only the sources that pass the class filter, not all sources of the
// property.
KFbxObject* KFbxPropertyHandle::FindSrcObjectByClassAndName(const KFbxClassId& class_id, const char* name,
                                                            int start_index) const {
    return FindSrc(KFbxQueryClassId(class_id).GetFilter(), name, start_index).GetOwner();
}

void KFbxPropertyHandle::DisconnectAllSrcObjects() const {
    DisconnectAllSrcObjectsByClass(KFbxObject::ClassId);
}

void KFbxPropertyHandle::DisconnectAllSrcObjectsByClass(const KFbxClassId& class_id) const {
    // The same query serves every round of the loop, as the temporary lasts until DisconnectAllSrc
    // returns.
    DisconnectAllSrc(KFbxQueryClassId(class_id).GetFilter());
}

}  // namespace zntkit
