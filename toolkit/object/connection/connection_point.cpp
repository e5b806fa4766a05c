/*
 * Makes and removes connections between points, keeping both ends, their filtered views and the
 * listeners in step. Connect and Disconnect ask for consent and settle on the main points; Link
 * and Unlink then do the work, running the same steps at each end through End. Views hold copies
 * of those of their parent's connections that they accept, under the same serials. A one-way
 * connection is listed at its destination as usual, but its source keeps it in a separate list and
 * isn't notified as an end. Listeners are reached through virtual calls that climb the parents.
 */
#include "toolkit/object/connection/connection_point.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "toolkit/core/lasting.h"
#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

using Event = KFbxConnectionPoint::Event;

// What tells the two sides of a point apart.
struct SideRules {
    KFbxConnectionPoint::Flag accepts;
    // End picks one of these through a pointer to member, so a single step sends the source event
    // at one end and the destination event at the other.
    Event request, adding, added, removing, removed;
};

constexpr SideRules kSourceRules{KFbxConnectionPoint::kAcceptsSources,
                                 Event::kSrcRequest,
                                 Event::kAddingSrc,
                                 Event::kAddedSrc,
                                 Event::kRemovingSrc,
                                 Event::kRemovedSrc};
constexpr SideRules kDestinationRules{KFbxConnectionPoint::kAcceptsDestinations,
                                      Event::kDstRequest,
                                      Event::kAddingDst,
                                      Event::kAddedDst,
                                      Event::kRemovingDst,
                                      Event::kRemovedDst};

const SideRules& RulesOf(ConnectionSide side) {
    return side == ConnectionSide::kSources ? kSourceRules : kDestinationRules;
}

bool IsOneWay(ConnectionType type) {
    return (type & kOneWayConnection) != 0;
}

// Null when the point is null or when a view on the way up has no parent.
KFbxConnectionPoint* MainPointOf(KFbxConnectionPoint* point) {
    while (point && point->HasFlag(KFbxConnectionPoint::kView))
        point = point->GetParent();
    return point;
}

}  // namespace

// One end of a connection that is being made or removed: a main point and those of its views that it
// concerns.
class KFbxConnectionPoint::End {
public:
    End(KFbxConnectionPoint& point, ConnectionSide side, const ConnectionList::Connection& connection)
        : point_(point), side_(side), connection_(connection) {}

    void NotifyPoint(Event SideRules::*event, bool with_index) const { Notify(point_, event, with_index); }
    // changed_index_ tells which views are concerned, so PrepareInsert or PrepareRemove must have
    // run first.
    void NotifyViews(Event SideRules::*event, bool with_index) const {
        for (KFbxConnectionPoint* view : point_.Views()) {
            if (view->changed_index_ >= 0) Notify(*view, event, with_index);
        }
    }

    // Reserves room in each list concerned before one of them changes, so Insert can't run out of
    // memory halfway. It also settles which views take the connection: -1 marks those that refuse.
    void PrepareInsert() const {
        Reserve(point_);
        for (KFbxConnectionPoint* view : point_.Views()) {
            view->changed_index_ = -1;
            if (view->Accepts(side_, *connection_.point, connection_.type)) Reserve(*view);
        }
    }
    void Insert() const {
        point_.List(side_).Append(connection_);
        for (KFbxConnectionPoint* view : point_.Views()) {
            if (view->changed_index_ >= 0) view->List(side_).Append(connection_);
        }
    }

    // Looks the indices up while the connection is still listed, since the events after the
    // removal report them too. A view that doesn't hold it gets -1.
    void PrepareRemove() const {
        point_.changed_index_ = point_.List(side_).IndexOf(connection_.serial);
        for (KFbxConnectionPoint* view : point_.Views())
            view->changed_index_ = view->List(side_).IndexOf(connection_.serial);
    }
    void Remove() const {
        point_.List(side_).Remove(connection_.serial);
        for (KFbxConnectionPoint* view : point_.Views()) {
            if (view->changed_index_ >= 0) view->List(side_).Remove(connection_.serial);
        }
    }

private:
    void Reserve(KFbxConnectionPoint& point) const {
        point.List(side_).ReserveOne();
        // An append goes to the end, so the present count is the index that the connection will
        // have.
        point.changed_index_ = point.List(side_).GetCount();
    }
    void Notify(KFbxConnectionPoint& point, Event SideRules::*event, bool with_index) const {
        point.ConnectNotify({RulesOf(side_).*event, &point, with_index ? point.changed_index_ : -1,
                             connection_.point, connection_.type});
    }

    KFbxConnectionPoint& point_;
    ConnectionSide side_;
    ConnectionList::Connection connection_;
};

KFbxConnectionPoint::~KFbxConnectionPoint() {
    DetachAll();
}

// Disconnects in the regular way first, then cuts what is left without asking, and puts the point
// back into the state of one without parent, filter or views.
void KFbxConnectionPoint::DetachAll() noexcept {
    DisconnectAll();
    if (!HasFlag(kView)) {
        // Whatever a flag or filter kept from being disconnected must not point here afterwards either.
        while (sources_.GetCount() > 0)
            Unlink(*sources_.At(0).point, *this, sources_.At(0).serial);
        // One-way connections are missing from destinations_, yet their destinations still point
        // here, so both lists are emptied. Unlink takes out one entry each time, which ends the
        // loops.
        for (const ConnectionList* list : {&destinations_, rare_ ? &rare_->one_way_destinations : nullptr}) {
            while (list && list->GetCount() > 0)
                Unlink(*this, *list->At(0).point, list->At(0).serial);
        }
    }
    // Must come before the flags are reset, because SetParent checks kView to take a view off its
    // parent's list. The qualified call runs this version even where a derived class has its own.
    KFbxConnectionPoint::SetParent(nullptr);
    if (rare_) {
        // Gives back the reference that SetFilter took.
        if (rare_->filter) rare_->filter->Unref();
        rare_.reset();
    }
    flags_ = kAcceptsSources | kAcceptsDestinations | kConstructed;
}

// Asks the two points given and, while either is a view, their parents as well; only main points
// are linked. Connecting to a view thus needs the consent of the view and of its parent, and the
// view gets its copy when Link offers the connection to the parent's views. A refusal at any level
// comes before a list has changed.
bool KFbxConnectionPoint::Connect(KFbxConnectionPoint* source, KFbxConnectionPoint* destination,
                                  ConnectionType type) {
    while (source && destination && source != destination) {
        // The mark stays in `type` for the rounds that follow, so from here on the source is no
        // longer asked.
        if (destination->HasFlag(kOneWayDestination)) type |= kOneWayConnection;
        if (!destination->Accepts(ConnectionSide::kSources, *source, type)) return false;
        if (!IsOneWay(type) && !source->Accepts(ConnectionSide::kDestinations, *destination, type))
            return false;

        if (!source->HasFlag(kView) && !destination->HasFlag(kView)) {
            Link(*source, *destination, type);
            return true;
        }
        // A view without a parent turns into null here, which ends the loop with false. So does
        // reaching the same main point from both sides.
        if (source->HasFlag(kView)) source = source->parent_;
        if (destination->HasFlag(kView)) destination = destination->parent_;
    }
    return false;
}

// Asks the main points alone, so the flags and filter of a view that is passed in have no say.
// When several connections join the two points, the newest one goes.
bool KFbxConnectionPoint::Disconnect(KFbxConnectionPoint* source, KFbxConnectionPoint* destination) {
    source = MainPointOf(source);
    destination = MainPointOf(destination);
    if (!source || !destination || !destination->AllowsDisconnect(ConnectionSide::kSources, *source) ||
        !source->AllowsDisconnect(ConnectionSide::kDestinations, *destination)) {
        return false;
    }
    const std::optional<ConnectionSerial> serial = FindConnection(*source, *destination);
    if (!serial) return false;
    Unlink(*source, *destination, *serial);
    return true;
}

void KFbxConnectionPoint::Link(KFbxConnectionPoint& source, KFbxConnectionPoint& destination,
                               ConnectionType type) {
    // One above the last serial of either end, so it is the largest in both lists, as
    // ConnectionList needs. Last serials of 4 and 7 give 8.
    const ConnectionSerial serial = std::max(source.last_serial_, destination.last_serial_) + 1;
    source.last_serial_ = destination.last_serial_ = serial;

    const End at_destination(destination, ConnectionSide::kSources, {&source, serial, type});
    const End at_source(source, ConnectionSide::kDestinations, {&destination, serial, type});
    // Runs a step at the destination first, then at the source unless the connection is one-way.
    const auto at_each_end = [&](auto step, auto... arguments) {
        (at_destination.*step)(arguments...);
        if (!IsOneWay(type)) (at_source.*step)(arguments...);
    };

    // Sent before room is reserved and without an index, as the place in the list isn't settled
    // yet.
    at_each_end(&End::NotifyPoint, &SideRules::adding, false);
    at_each_end(&End::PrepareInsert);
    // Reserved with the other lists, so the appends below can't fail and leave the connection at
    // one end only.
    if (IsOneWay(type)) source.MakeRare().one_way_destinations.ReserveOne();
    // Has to wait for PrepareInsert, which decides the views that are told.
    at_each_end(&End::NotifyViews, &SideRules::adding, false);
    if (IsOneWay(type)) source.rare_->one_way_destinations.Append({&destination, serial, type});
    at_each_end(&End::Insert);
    at_each_end(&End::NotifyPoint, &SideRules::added, true);
    at_each_end(&End::NotifyViews, &SideRules::added, true);
}

void KFbxConnectionPoint::Unlink(KFbxConnectionPoint& source, KFbxConnectionPoint& destination,
                                 ConnectionSerial serial) {
    // The serial alone tells the kind of connection, so callers needn't know it. Its type isn't
    // looked up either: the events of a removal carry 0.
    const bool one_way = source.rare_ && source.rare_->one_way_destinations.IndexOf(serial) >= 0;
    const End at_destination(destination, ConnectionSide::kSources, {&source, serial, 0});
    const End at_source(source, ConnectionSide::kDestinations, {&destination, serial, 0});
    const auto at_each_end = [&](auto step, auto... arguments) {
        (at_destination.*step)(arguments...);
        if (!one_way) (at_source.*step)(arguments...);
    };

    // Must precede the removal, which would leave no index to report.
    at_each_end(&End::PrepareRemove);
    at_each_end(&End::NotifyPoint, &SideRules::removing, true);
    at_each_end(&End::NotifyViews, &SideRules::removing, false);
    if (one_way) source.rare_->one_way_destinations.Remove(serial);
    at_each_end(&End::Remove);
    at_each_end(&End::NotifyPoint, &SideRules::removed, true);
    at_each_end(&End::NotifyViews, &SideRules::removed, true);

    // The source's chain of parents may take over the clean-up of both ends; otherwise each end
    // passes the request up its own parents.
    if (!source.IsCleanUpHandled(&destination, &source)) {
        destination.ConnectCleanUp(&destination);
        source.ConnectCleanUp(&source);
    }
}

// Both ends know the connection, so the one with the shorter list is asked: an object rather than its scene.
std::optional<ConnectionSerial> KFbxConnectionPoint::FindConnection(const KFbxConnectionPoint& source,
                                                                    const KFbxConnectionPoint& destination) {
    const ConnectionList& sources = destination.sources_;
    const int source_count = sources.GetCount();
    if (source_count == 0) return std::nullopt;
    // Spares the search when the source was the last one connected, and gives the same answer, as
    // the newest connection has the largest serial.
    if (const ConnectionList::Connection newest = sources.At(source_count - 1); newest.point == &source)
        return newest.serial;
    if (source_count <= source.destinations_.GetCount() + source.CountOneWayDestinations())
        return sources.FindLast(&source);
    std::optional<ConnectionSerial> serial = source.destinations_.FindLast(&destination);
    // An empty optional compares less than any serial, so max picks the newer hit, or the only
    // one.
    if (source.rare_) serial = std::max(serial, source.rare_->one_way_destinations.FindLast(&destination));
    return serial;
}

// The listeners are asked last, so they hear only of requests that the flag and the filter let
// through. Any of the three can refuse.
bool KFbxConnectionPoint::Accepts(ConnectionSide side, KFbxConnectionPoint& other, ConnectionType type) {
    const SideRules& rules = RulesOf(side);
    const KFbxConnectionPointFilter* filter = Filter();
    return HasFlag(rules.accepts) && (!filter || filter->IsValidConnection(other, type)) &&
           ConnectNotify({rules.request, this, -1, &other, type});
}

// Unlike Accepts, this sends no request event, so listeners can't veto a removal here.
bool KFbxConnectionPoint::AllowsDisconnect(ConnectionSide side, const KFbxConnectionPoint& other) const {
    const KFbxConnectionPointFilter* filter = Filter();
    return HasFlag(RulesOf(side).accepts) && (!filter || filter->IsValid(other));
}

// Runs from the newest to the oldest, passing over connections that refuse to go. Listeners may
// remove others meanwhile, so the index is held to the current count: if the list shrinks from 5
// to 2 while index 4 is handled, the next index is min(4, 2) - 1 = 1.
void KFbxConnectionPoint::DisconnectSide(ConnectionSide side) {
    const ConnectionList& list = List(side);
    for (int index = list.GetCount() - 1; index >= 0; index = std::min(index, list.GetCount()) - 1) {
        KFbxConnectionPoint* other = list.At(index).point;
        if (side == ConnectionSide::kSources) {
            DisconnectSrc(other);
        } else {
            DisconnectDst(other);
        }
    }
}

// A view has only copies of its parent's connections, so there is nothing of its own to
// disconnect. Views of this point are let go as well, and pointers to those it owns are invalid
// afterwards.
void KFbxConnectionPoint::DisconnectAll() {
    if (!HasFlag(kView)) {
        DisconnectAllSrc();
        DisconnectAllDst();
    }
    ReleaseSubConnectionPoints();
}

KFbxConnectionPoint* KFbxConnectionPoint::GetConnected(ConnectionSide side, int index) const {
    const ConnectionList& list = GetConnections(side);
    return IsValidIndex(index, list.GetCount()) ? list.At(index).point : nullptr;
}

int KFbxConnectionPoint::FindSrc(const KFbxConnectionPoint* source) const {
    if (!source) return -1;
    // A view has to search its own list: FindConnection may look from the source's end, where the
    // main point is listed and not the view.
    const auto serial = HasFlag(kView) ? sources_.FindLast(source) : FindConnection(*source, *this);
    return serial ? sources_.IndexOf(*serial) : -1;
}

// One-way connections aren't in destinations_, so the answer for them is -1.
int KFbxConnectionPoint::FindDst(const KFbxConnectionPoint* destination) const {
    if (!destination) return -1;
    const auto serial = destinations_.FindLast(destination);
    return serial ? destinations_.IndexOf(*serial) : -1;
}

// Without a filter the point itself is the answer. A view passes the request to its parent, so
// views don't nest, and an equal filter gets the existing view back.
KFbxConnectionPoint* KFbxConnectionPoint::GetSubConnectionPoint(KFbxConnectionPointFilter* filter) {
    if (!filter) return this;
    if (HasFlag(kView)) return parent_ ? parent_->GetSubConnectionPoint(filter) : nullptr;
    if (KFbxConnectionPoint* view = FindSubConnectionPoint(*filter)) return view;

    auto view = std::make_unique<KFbxConnectionPoint>();
    // The parent comes first, while the point isn't a view yet; SetFilter then turns it into one
    // and has the parent fill its lists.
    view->SetParent(this);
    view->SetFilter(filter, kView);
    view->SetFlag(kOwnedByParent, true);
    // From here on the parent owns the view, and ReleaseSubConnectionPoints deletes it.
    return view.release();
}

KFbxConnectionPoint* KFbxConnectionPoint::FindSubConnectionPoint(
    const KFbxConnectionPointFilter& filter) const {
    const std::vector<KFbxConnectionPoint*>& views = Views();
    const auto view = std::find_if(views.rbegin(), views.rend(), [&filter](const KFbxConnectionPoint* other) {
        return other->Filter() && other->Filter()->IsEqual(filter);
    });
    return view != views.rend() ? *view : nullptr;
}

void KFbxConnectionPoint::SetFilter(KFbxConnectionPointFilter* filter, std::uint32_t mode) {
    if (filter || rare_) {
        KFbxConnectionPointFilter*& kept = MakeRare().filter;
        // The new filter is referenced before the old one is released, so setting the same filter
        // again can't drop its last reference in between.
        KFbxConnectionPointFilter* previous = std::exchange(kept, filter ? filter->Ref() : nullptr);
        if (previous) previous->Unref();
    }

    const bool view = (mode & kView) != 0;
    if (view == HasFlag(kView)) return;
    // A view's lists only mirror its parent's, so a point can't keep connections across the change.
    if (view) DisconnectAll();
    // Set after DisconnectAll, which would pass over the connections of a point already marked as
    // a view.
    SetFlag(kView, view);
    if (!parent_) return;
    if (view) {
        parent_->AddSubConnectionPoint(this);
    } else {
        parent_->RemoveSubConnectionPoint(this);
    }
}

void KFbxConnectionPoint::AddSubConnectionPoint(KFbxConnectionPoint* view) {
    std::vector<KFbxConnectionPoint*>& views = MakeRare().views;
    // Reserved up front, so the push_back at the end can't fail once the lists are filled.
    views.reserve(views.size() + 1);
    const KFbxConnectionPointFilter* filter = view->Filter();
    for (const ConnectionSide side : {ConnectionSide::kSources, ConnectionSide::kDestinations}) {
        if (!view->HasFlag(RulesOf(side).accepts)) continue;
        // Copies in the parent's order, which keeps the serials ascending. Only the filter is
        // consulted; no request events are sent for connections that exist already.
        for (int index = 0; index < List(side).GetCount(); ++index) {
            const ConnectionList::Connection connection = List(side).At(index);
            if (!filter || filter->IsValidConnection(*connection.point, connection.type))
                view->List(side).Append(connection);
        }
    }
    views.push_back(view);
}

void KFbxConnectionPoint::RemoveSubConnectionPoint(KFbxConnectionPoint* view) {
    // A point that isn't among the views keeps its lists.
    if (!rare_ || std::erase(rare_->views, view) == 0) return;
    view->sources_.Clear();
    view->destinations_.Clear();
}

void KFbxConnectionPoint::ReleaseSubConnectionPoints() {
    // Fetches the list anew each time, because a destroy listener may change it.
    while (!Views().empty()) {
        KFbxConnectionPoint* view = Views().back();
        RemoveSubConnectionPoint(view);
        // RemoveSubConnectionPoint has done the parent's part already, so the pointer is simply
        // cleared. A view that this point doesn't own lives on without a parent.
        view->parent_ = nullptr;
        if (!view->HasFlag(kOwnedByParent)) continue;

        const std::unique_ptr<KFbxConnectionPoint> owned(view);
        owned->SetFlag(kBeingDestroyed, true);
        owned->DestroyNotify({Event::kDestroyingView, view});
    }
}

// Points without rare data share one empty list, so callers can loop without a check and nothing
// is allocated for them.
const std::vector<KFbxConnectionPoint*>& KFbxConnectionPoint::Views() const {
    static const Lasting<std::vector<KFbxConnectionPoint*>> kNone;
    return rare_ ? rare_->views : *kNone;
}

// Allocates on first use, so it can throw. The result lasts until DetachAll.
KFbxConnectionPoint::Rare& KFbxConnectionPoint::MakeRare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

// Climbs until an override answers; without one the answer is false and Unlink does the clean-up.
bool KFbxConnectionPoint::IsCleanUpHandled(KFbxConnectionPoint* other, KFbxConnectionPoint* origin) {
    return parent_ && parent_->IsCleanUpHandled(other, origin);
}

bool KFbxConnectionPoint::ConnectHook(const Notification& notification) {
    return !ForwardsNotifications() || parent_->ConnectHook(notification);
}

bool KFbxConnectionPoint::DestroyNotify(const Notification& notification) {
    return !ForwardsNotifications() || parent_->DestroyNotify(notification);
}

// With no one to forward to, the answer is true, which Accepts takes as consent. An override on a
// parent thus decides for the points below that forward to it.
bool KFbxConnectionPoint::ConnectNotify(const Notification& notification) {
    return !ForwardsNotifications() || parent_->ConnectNotify(notification);
}

// Passes the original point along, so the parent that handles it knows where the change happened.
void KFbxConnectionPoint::ConnectCleanUp(KFbxConnectionPoint* point) {
    if (parent_) parent_->ConnectCleanUp(point);
}

// A view leaves the old parent's list, which clears its copies, before it joins the new parent and
// is filled from there. False means that the parent was the same already.
bool KFbxConnectionPoint::SetParent(KFbxConnectionPoint* parent) {
    if (parent == parent_) return false;
    if (parent_ && HasFlag(kView)) parent_->RemoveSubConnectionPoint(this);
    parent_ = parent;
    if (parent_ && HasFlag(kView)) parent_->AddSubConnectionPoint(this);
    return true;
}

}  // namespace zntkit
