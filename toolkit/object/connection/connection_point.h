#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/object/connection/connection_list.h"
#include "toolkit/object/connection/connection_point_filter.h"
#include "toolkit/object/connection/connection_side.h"

namespace zntkit {

// Holds the ordered sources and destinations of one property.
//
// A point can have views (sub-connection points): points whose lists are the part of its own that a filter
// accepts, and which follow every later change. Connecting or disconnecting through a view acts on its
// parent.
//
// Connecting either succeeds or changes nothing, even when memory runs out; disconnecting needs no memory.
class KFbxConnectionPoint {
public:
    enum Flag : std::uint32_t {
        kAcceptsSources = 1 << 0,
        kAcceptsDestinations = 1 << 1,
        kOneWayDestination = 1 << 2,  // makes every connection from a source one-way
        kView = 1 << 3,
        kOwnedByParent = 1 << 4,
        kConstructed = 1 << 5,
        kBeingDestroyed = 1 << 6,
    };

    enum class Event {
        kSrcRequest = 0,  // answering false to a request refuses the connection
        kDstRequest = 1,
        kAddingSrc = 2,
        kAddingDst = 3,
        kAddedSrc = 4,
        kAddedDst = 5,
        kRemovingSrc = 6,
        kRemovingDst = 7,
        kRemovedSrc = 8,
        kRemovedDst = 9,
        kCode16 = 16,
        kCode17 = 17,
        kDestroyingView = 23,
    };

    struct Notification {
        Event event;
        KFbxConnectionPoint* origin;
        int index = -1;  // in the origin's list, where that is known
        KFbxConnectionPoint* other = nullptr;
        ConnectionType type = 0;
    };

    explicit KFbxConnectionPoint(void* user_data = nullptr) : user_data_(user_data) {}
    KFbxConnectionPoint(const KFbxConnectionPoint&) = delete;
    KFbxConnectionPoint& operator=(const KFbxConnectionPoint&) = delete;
    virtual ~KFbxConnectionPoint();

    void* GetUserData() const { return user_data_; }
    KFbxConnectionPoint* GetParent() const { return parent_; }
    bool HasFlag(Flag flag) const { return (flags_ & flag) != 0; }
    void SetFlag(Flag flag, bool value) { flags_ = value ? flags_ | flag : flags_ & ~flag; }

    // A pair can be connected several times; Disconnect removes the newest.
    static bool Connect(KFbxConnectionPoint* source, KFbxConnectionPoint* destination, ConnectionType type);
    static bool Disconnect(KFbxConnectionPoint* source, KFbxConnectionPoint* destination);
    bool ConnectSrc(KFbxConnectionPoint* source, ConnectionType type = 0) {
        return Connect(source, this, type);
    }
    bool ConnectDst(KFbxConnectionPoint* destination, ConnectionType type = 0) {
        return Connect(this, destination, type);
    }
    bool DisconnectSrc(KFbxConnectionPoint* source) { return Disconnect(source, this); }
    bool DisconnectDst(KFbxConnectionPoint* destination) { return Disconnect(this, destination); }
    void DisconnectAllSrc() { DisconnectSide(ConnectionSide::kSources); }
    void DisconnectAllDst() { DisconnectSide(ConnectionSide::kDestinations); }
    // Also releases the views. On a view, it does nothing else.
    void DisconnectAll();
    // Leaves the point as a new one: what destruction does, for a point that lives on.
    void DetachAll() noexcept;

    const ConnectionList& GetConnections(ConnectionSide side) const {
        return side == ConnectionSide::kSources ? sources_ : destinations_;
    }
    int GetSrcCount() const { return sources_.GetCount(); }
    int GetDstCount() const { return destinations_.GetCount(); }
    // Null for an index out of range.
    KFbxConnectionPoint* GetConnected(ConnectionSide side, int index) const;
    KFbxConnectionPoint* GetSrc(int index) const { return GetConnected(ConnectionSide::kSources, index); }
    KFbxConnectionPoint* GetDst(int index) const {
        return GetConnected(ConnectionSide::kDestinations, index);
    }
    // The index of the newest connection with that point, or -1.
    int FindSrc(const KFbxConnectionPoint* source) const;
    int FindDst(const KFbxConnectionPoint* destination) const;
    bool IsConnectedSrc(const KFbxConnectionPoint* source) const { return FindSrc(source) >= 0; }

    // The view for an equal filter, made on first use and kept; this point itself for a null filter.
    KFbxConnectionPoint* GetSubConnectionPoint(KFbxConnectionPointFilter* filter);
    // Null when that view hasn't been made.
    KFbxConnectionPoint* FindSubConnectionPoint(const KFbxConnectionPointFilter& filter) const;
    // A mode with kView makes the point a view of its parent. Otherwise the filter limits what can be
    // connected.
    void SetFilter(KFbxConnectionPointFilter* filter, std::uint32_t mode = 0);
    void AddSubConnectionPoint(KFbxConnectionPoint* view);
    void RemoveSubConnectionPoint(KFbxConnectionPoint* view);
    // Destroys the views that this point made and lets go of the others.
    void ReleaseSubConnectionPoints();

    // Hooks. They go on to the parent, except that a view keeps its notifications from the parent that made
    // it. They must not connect or disconnect.
    virtual bool IsCleanUpHandled(KFbxConnectionPoint* other, KFbxConnectionPoint* origin);
    virtual bool ConnectHook(const Notification& notification);
    virtual bool DestroyNotify(const Notification& notification);
    virtual bool ConnectNotify(const Notification& notification);
    virtual void ConnectCleanUp(KFbxConnectionPoint* point);

    // False when that is the parent already.
    virtual bool SetParent(KFbxConnectionPoint* parent);
    virtual void NotifyCode16() { ConnectNotify({Event::kCode16, this}); }
    virtual void NotifyCode17() { ConnectNotify({Event::kCode17, this}); }
    virtual bool IsValid() const { return true; }

private:
    class End;

    // What few points use, made when first needed: a filter, one-way connections and views.
    struct Rare {
        KFbxConnectionPointFilter* filter = nullptr;
        // Never shown to callers: only kept so that a source that is destroyed can be unlinked from them.
        ConnectionList one_way_destinations;
        std::vector<KFbxConnectionPoint*> views;
    };

    static void Link(KFbxConnectionPoint& source, KFbxConnectionPoint& destination, ConnectionType type);
    static void Unlink(KFbxConnectionPoint& source, KFbxConnectionPoint& destination,
                       ConnectionSerial serial);
    static std::optional<ConnectionSerial> FindConnection(const KFbxConnectionPoint& source,
                                                          const KFbxConnectionPoint& destination);
    ConnectionList& List(ConnectionSide side) {
        return side == ConnectionSide::kSources ? sources_ : destinations_;
    }
    bool Accepts(ConnectionSide side, KFbxConnectionPoint& other, ConnectionType type);
    bool AllowsDisconnect(ConnectionSide side, const KFbxConnectionPoint& other) const;
    void DisconnectSide(ConnectionSide side);
    bool ForwardsNotifications() const { return parent_ && !HasFlag(kOwnedByParent); }
    KFbxConnectionPointFilter* Filter() const { return rare_ ? rare_->filter : nullptr; }
    const std::vector<KFbxConnectionPoint*>& Views() const;
    int CountOneWayDestinations() const { return rare_ ? rare_->one_way_destinations.GetCount() : 0; }
    Rare& MakeRare();

    void* user_data_;
    KFbxConnectionPoint* parent_ = nullptr;
    ConnectionList sources_;
    ConnectionList destinations_;
    std::unique_ptr<Rare> rare_;
    ConnectionSerial last_serial_ = 0;
    // During a change: where in this point's list it happens, or -1 for a view that it doesn't concern.
    int changed_index_ = -1;
    std::uint32_t flags_ = kAcceptsSources | kAcceptsDestinations | kConstructed;
};

}  // namespace zntkit
