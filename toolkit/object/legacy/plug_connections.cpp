/*
 * Makes, breaks and replaces links between plugs, notifying both ends and their filtered plugs,
 * called views here. Connection asks the ends level by level up to the unfiltered plugs, announces
 * the link, writes it into the lists and reports it; Disconnection announces, removes and reports.
 * Notices run code that may delete a plug or change a list, so Watches are tested and positions
 * looked up again after them. A two-way link is listed at both ends; a one-way link is listed by
 * the destination, while its source remembers the destination in one_way_destinations_.
 */
#include <span>

#include "toolkit/object/legacy/plug.h"

namespace zntkit {
namespace {

using enum KNoticeCode;

// After this, one insertion can't throw.
template <class Item>
void MakeRoomForOne(std::vector<Item>& items) {
    if (items.size() == items.capacity()) items.reserve(2 * items.size() + 1);
}

}  // namespace

// The two ends of a link, each known by the side on which it lists the other: the destination by kSources.
// Once a notification has deleted either end, nothing more is sent.
class KPlug::Ends {
public:
    Ends(KPlug* source, KPlug* destination) : plugs_{Watch(destination), Watch(source)} {}

    bool IsIntact() const { return plugs_[kSources] && plugs_[kDestinations]; }
    KPlug* End(Side side) const { return plugs_[side]; }
    KPlug* Other(Side side) const { return plugs_[side == kSources ? kDestinations : kSources]; }

    // Moves each end that is a filtered plug to its parent; false when neither is one.
    bool Climb() {
        bool moved = false;
        for (Watch& plug : plugs_) {
            if (!plug->HasPlugFlag(Flag::kFiltered)) continue;
            plug.Reset(plug->parent_);
            moved = true;
        }
        return moved;
    }

    // `code` is the one for the destination; the source gets the next.
    bool Send(KPlug* receiver, KNoticeCode code, Side side, int index = -1, std::uint8_t flags = 0) const {
        // The side is the offset within a pair of codes: kConnectedSrc is 4, and side
        // kDestinations turns it into 5, kConnectedDst, for the source. A broken link answers
        // false, just like a refusal.
        const auto sided_code = static_cast<KNoticeCode>(static_cast<int>(code) + side);
        return IsIntact() && receiver->Notify({sided_code, receiver, index, Other(side), flags});
    }

    // Compares addresses and never dereferences `view`, so it can be asked about a view that a
    // notice has since deleted.
    bool HasView(Side side, const KPlug* view) const {
        if (!IsIntact()) return false;
        const std::vector<KPlug*>& views = End(side)->filtered_plugs_;
        return std::find(views.begin(), views.end(), view) != views.end();
    }

    template <class Visit>
    void ForEachView(Side side, Visit visit) const {
        // Reads the list and its size anew on each turn, because `visit` may send notices that
        // delete an end or change filtered_plugs_.
        for (std::size_t i = 0; IsIntact() && i < End(side)->filtered_plugs_.size(); ++i) {
            visit(End(side)->filtered_plugs_[i]);
        }
    }

protected:
    // The sides on which a link with these flags is listed.
    static std::span<const Side> ListedSides(std::uint8_t flags) {
        static constexpr Side kBoth[] = {kSources, kDestinations};
        return {kBoth, flags & kOneWay ? 1U : 2U};
    }

    struct ViewEntry {
        KPlug* view;
        Side side;
        int index;
    };

    void SendToViews(std::span<const ViewEntry> entries, KNoticeCode code, std::uint8_t flags) const {
        for (const auto& [view, side, index] : entries) {
            if (HasView(side, view)) Send(view, code, side, index, flags);
        }
    }

private:
    Watch plugs_[2];
};

class KPlug::Connection : Ends {
public:
    Connection(KPlug* source, KPlug* destination, std::uint8_t flags)
        : Ends(source, destination), flags_(flags) {}

    // An end that refuses stops the link, while a view that refuses is merely left out. Once the
    // link is inserted the answer is true, even if a receiver of kConnectedSrc deletes an end.
    bool Make(const KPlug* before_source, const KPlug* before_destination) {
        if (!Negotiate()) return false;
        for (const Side side : Sides())
            Send(End(side), kConnectingSrc, side, -1, flags_);
        for (const Side side : Sides()) {
            ForEachView(side, [&](KPlug* view) {
                if (Ask(view, side)) views_.push_back({view, side, -1});
            });
        }
        SendToViews(views_, kConnectingSrc, flags_);
        if (!IsIntact()) return false;

        // Taken after the last connecting notice, since receivers may have changed the lists and
        // made earlier positions stale.
        const int indices[] = {Position(kSources, before_source),
                               Position(kDestinations, before_destination)};
        Insert(indices);
        for (const Side side : Sides())
            Send(End(side), kConnectedSrc, side, indices[side], flags_);
        SendToViews(views_, kConnectedSrc, flags_);
        return true;
    }

private:
    std::span<const Side> Sides() const { return ListedSides(flags_); }

    bool Ask(KPlug* plug, Side side) const {
        // A receiver may agree and yet delete an end, so IsIntact is tested last.
        return plug->Accepts(side, Other(side)) && Send(plug, kMayConnectSrc, side) && IsIntact();
    }

    // Filtered plugs connect on their parents, and every level on the way has its say.
    bool Negotiate() {
        // Each pass asks the current pair, then climbs. For a two-way link from a view of plug A
        // to a plain plug B, the first pass asks the view and B, the second A and B again. Once
        // set, kOneWay stays set for the levels above.
        do {
            if (!IsIntact() || End(kSources) == End(kDestinations)) return false;
            if (End(kSources)->HasPlugFlag(Flag::kOneWayDestination)) flags_ |= kOneWay;
            for (const Side side : Sides()) {
                if (!Ask(End(side), side)) return false;
            }
        } while (Climb());
        return true;
    }

    // A null `before` and one that isn't listed both mean the end: in a list of 3, a `before` at
    // index 1 gives 1, otherwise the answer is 3.
    int Position(Side side, const KPlug* before) const {
        const int index = before ? End(side)->Find(side, before) : -1;
        return index < 0 ? End(side)->Count(side) : index;
    }

    // How many of a view's entries stand before `position` in its parent's list.
    static int PositionInView(const KPlug& view, Side side, int position) {
        // Relies on the view keeping its entries in the parent's order. With parent A B C D, view
        // A C and position 3, A matches, B doesn't and C matches, so the new entry goes to index
        // 2.
        int count = 0;
        for (int i = 0; i < position; ++i)
            count += view.At(side, count) == view.parent_->At(side, i);
        return count;
    }

    void Insert(const int (&indices)[2]) {
        std::erase_if(views_, [this](const ViewEntry& entry) { return !HasView(entry.side, entry.view); });
        std::vector<KPlug*>& one_way_destinations = End(kDestinations)->one_way_destinations_;

        // All the memory first: a link that only one end knew of would dangle.
        for (const Side side : Sides())
            MakeRoomForOne(End(side)->links_[side]);
        for (const ViewEntry& entry : views_)
            MakeRoomForOne(entry.view->links_[entry.side]);
        // The reserves come first: if one of them or this push_back throws, no list has a new
        // entry yet. The inserts below then fit into memory already held.
        if (flags_ & kOneWay) one_way_destinations.push_back(End(kSources));

        for (auto& [view, side, index] : views_) {
            index = PositionInView(*view, side, indices[side]);
            InsertAt(*view, side, index);
        }
        for (const Side side : Sides())
            InsertAt(*End(side), side, indices[side]);
        for (const ViewEntry& entry : views_) {
            for (KPlug* nested : entry.view->filtered_plugs_)
                nested->MirrorParent();
        }
    }

    void InsertAt(KPlug& plug, Side side, int index) const {
        plug.links_[side].insert(plug.links_[side].begin() + index, {Other(side), flags_});
    }

    std::uint8_t flags_;
    std::vector<ViewEntry> views_;
};

// Runs in destructors, and so allocates nothing.
class KPlug::Disconnection : Ends {
public:
    using Ends::Ends;

    // Connect asks at each level, but here the ends are asked once, at the unfiltered plugs. The
    // source is asked even when the link is one-way.
    bool BreakIfAccepted() {
        do {
            if (!IsIntact()) return false;
        } while (Climb());
        return End(kSources)->Accepts(kSources, Other(kSources)) &&
               End(kDestinations)->Accepts(kDestinations, Other(kDestinations)) && Break();
    }

    // True only if this call took the link out. When a receiver of the announcement has already
    // broken it the answer is false, yet the surviving ends still get the EndConnectionChange that
    // matches their begin.
    bool Break() {
        if (!Locate()) return false;
        CallOnBoth(&KPlug::BeginConnectionChange);
        Announce();
        // The announcements may have moved the link, or broken it already.
        const bool found = Locate();
        if (found) Remove();
        CallOnBoth(&KPlug::EndConnectionChange);
        if (found) ReportLoss();
        return found;
    }

private:
    // Finds the destination's last entry for the source, and the source's entry if that link has one.
    bool Locate() {
        if (!IsIntact()) return false;
        for (const Side side : {kSources, kDestinations})
            indices_[side] = End(side)->Find(side, Other(side));
        // The destination lists both kinds of link, so its entry decides: without one there is no
        // link, and its flags tell whether the source's list is involved.
        if (indices_[kSources] < 0) return false;
        sides_ = ListedSides(End(kSources)->links_[kSources][indices_[kSources]].flags);
        return true;
    }

    void CallOnBoth(void (KPlug::*hook)()) const {
        for (const Side side : {kSources, kDestinations}) {
            if (End(side)) (End(side)->*hook)();
        }
    }

    void Announce() const {
        for (const Side side : sides_)
            Send(End(side), kDisconnectingSrc, side, indices_[side]);
        for (const Side side : sides_) {
            ForEachView(side, [&](KPlug* view) {
                if (view->Accepts(side, Other(side))) Send(view, kDisconnectingSrc, side);
            });
        }
    }

    // Takes the last entry for `other` out of a view and the views below it; answers its index or -1.
    static int RemoveFromView(KPlug& view, Side side, const KPlug* other) {
        const int index = view.Find(side, other);
        if (index >= 0) view.links_[side].erase(view.links_[side].begin() + index);
        for (KPlug* nested : view.filtered_plugs_)
            RemoveFromView(*nested, side, other);
        return index;
    }

    void Remove() const {
        // On the stack, because destructors must not allocate here. The size relies on each end
        // having at most kMaxFilteredPlugs filtered plugs.
        ViewEntry views[2 * kMaxFilteredPlugs];
        std::size_t view_count = 0;
        for (const Side side : sides_) {
            End(side)->links_[side].erase(End(side)->links_[side].begin() + indices_[side]);
            ForEachView(side, [&](KPlug* view) {
                const int index = RemoveFromView(*view, side, Other(side));
                if (index >= 0) views[view_count++] = {view, side, index};
            });
        }
        if (sides_.size() == 1) {
            std::vector<KPlug*>& destinations = End(kDestinations)->one_way_destinations_;
            // base() points one past the match, hence the 1. In A B A, a search for A from the
            // back matches index 2, base() gives 3, and index 2 is erased.
            destinations.erase(std::find(destinations.rbegin(), destinations.rend(), End(kSources)).base() -
                               1);
        }
        for (const Side side : sides_)
            Send(End(side), kDisconnectedSrc, side, indices_[side]);
        SendToViews({views, view_count}, kDisconnectedSrc, 0);
    }

    void ReportLoss() const {
        // Replace calls ConnectionsChanged on the ends itself after its closing notices, so a
        // break within it leaves that out.
        if (IsIntact() && End(kDestinations)->IsReplacing(End(kSources), End(kDestinations))) return;
        for (const Side side : {kSources, kDestinations}) {
            if (End(side)) End(side)->ConnectionsChanged(End(side));
        }
    }

    int indices_[2] = {-1, -1};
    std::span<const Side> sides_;
};

// The two `before` plugs swap order on the way to Make: before_source is looked up in the
// destination's list, before_destination in the source's.
bool KPlug::Connect(KPlug* source, KPlug* before_destination, KPlug* destination, KPlug* before_source,
                    std::uint8_t flags) {
    return Connection(source, destination, flags).Make(before_source, before_destination);
}

bool KPlug::Disconnect(KPlug* source, KPlug* destination) {
    return Disconnection(source, destination).BreakIfAccepted();
}

void KPlug::DisconnectAllSrc() {
    const Watch self(this);
    // A receiver may delete this plug midway; the count then reads 0 instead of touching the dead
    // object.
    VisitFromLast([&] { return self ? GetSrcCount() : 0; }, [this](int index) { DisconnectSrcAt(index); });
}

void KPlug::DisconnectAllDst() {
    const Watch self(this);
    VisitFromLast([&] { return self ? GetDstCount() : 0; }, [this](int index) { DisconnectDstAt(index); });
}

void KPlug::DisconnectAll() {
    const Watch self(this);
    // Disconnect climbs from a filtered plug to its parent, so breaking a view's links here would
    // strip the parent of them.
    if (!HasPlugFlag(Flag::kFiltered)) {
        DisconnectAllSrc();
        if (self) DisconnectAllDst();
    }
    if (self) ReleaseFilteredPlugs();
}

// Unlike Disconnect, doesn't ask whether the ends still accept each other.
void KPlug::CutAllLinks() {
    if (HasPlugFlag(Flag::kFiltered)) return;
    const Watch self(this);
    while (self && GetSrcCount() > 0)
        Disconnection(links_[kSources].back().plug, this).Break();
    while (self && GetDstCount() > 0)
        Disconnection(this, links_[kDestinations].back().plug).Break();
    // Links on which this plug is the one-way source don't show in its own lists. Without this
    // step their destinations would keep pointers to it.
    if (self) CutOneWayLinks();
}

void KPlug::CutOneWayLinks() {
    const Watch self(this);
    while (self && !one_way_destinations_.empty())
        Disconnection(this, one_way_destinations_.back()).Break();
}

bool KPlug::Replace(Side side, KPlug* old_plug, KPlug* replacement, int position) {
    const int index = Find(side, old_plug);
    if (index < 0 || !replacement) return false;
    // End(side) is this plug in both cases, as it is the one that lists the other on `side`.
    const Ends ends = side == kSources ? Ends(old_plug, this) : Ends(this, old_plug);
    const Watch newcomer(replacement);

    const auto announce = [&](KNoticeCode to_destination, KNoticeCode to_source) {
        const auto send = [&](KPlug* receiver, Side end) {
            if (!ends.IsIntact()) return;
            receiver->Notify({end == kSources ? to_destination : to_source, ends.End(end), -1,
                              ends.Other(end), 0, newcomer});
        };
        for (const Side end : {kSources, kDestinations})
            send(ends.End(end), end);
        for (const Side end : {kSources, kDestinations})
            ends.ForEachView(end, [&](KPlug* view) { send(view, end); });
    };

    announce(kDestinationReplaceBegins, kSourceReplaceBegins);
    // The new link needs this plug and the newcomer to have survived the notices; old_plug may be
    // gone.
    bool replaced = Disconnect(ends.End(kDestinations), ends.End(kSources)) && ends.End(side) && newcomer;
    if (replaced) {
        // The removal closed the gap, so the old index now names the next neighbour: taking B out
        // of A B C leaves A C, index 1 is C, and the newcomer goes before it.
        replaced = side == kSources
                       ? Connect(replacement, replacement->GetDst(position), this, GetSrc(index))
                       : Connect(this, GetDst(index), replacement, replacement->GetSrc(position));
    }
    announce(kDestinationReplaceEnds, kSourceReplaceEnds);
    // Runs on failure too, when the old link may be gone with no new one in its place.
    for (const Side end : {kDestinations, kSources}) {
        if (KPlug* plug = ends.End(end)) plug->ConnectionsChanged(plug);
    }
    return replaced;
}

}  // namespace zntkit
