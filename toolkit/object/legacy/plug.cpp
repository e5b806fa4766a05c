/*
 * Handles a plug's family and lifetime: parents, children, filtered plugs, watches, destruction
 * and the passing of notices upwards. A filtered plug's lists are copies of those parent entries
 * that its filter accepts, filled on attaching and emptied on detaching. Parent and child point at
 * each other, and SetParent changes both ends. Destroy and SetFilter hold a Watch on their own
 * plug, since the calls they make may delete it.
 */
#include "toolkit/object/legacy/plug.h"

#include <memory>
#include <new>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/numbers.h"

namespace zntkit {

void KPlug::Watch::Reset(KPlug* plug) {
    // The watches of one plug form a chain that starts at newest_watch_. Walking by the address of
    // each link lets the first entry and later ones be unlinked the same way.
    if (plug_) {
        Watch** place = &plug_->newest_watch_;
        while (*place != this)
            place = &(*place)->next_;
        *place = next_;
    }
    plug_ = plug;
    if (plug) next_ = std::exchange(plug->newest_watch_, this);
}

KPlug::~KPlug() {
    // From here on Accepts answers false, whatever gets called while the links are cut.
    SetPlugFlag(Flag::kAcceptsSources, false);
    SetPlugFlag(Flag::kAcceptsDestinations, false);
    CutAllLinks();
    ReleaseFilteredPlugs();
    // SetParent takes the child off this list, so the loop ends. The qualified call bypasses an
    // override in the child's class.
    while (!children_.empty())
        children_.back()->KPlug::SetParent(nullptr);
    KPlug::SetParent(nullptr);
    ReleaseHandle();
    // Reset unlinks the newest watch and moves the next one to the front, until none points at
    // this plug.
    while (newest_watch_)
        newest_watch_->Reset(nullptr);
}

void* KPlug::GetInterface(KInterfaceId id) {
    return id == KInterfaceId::kRoot || id == KInterfaceId::kCallback || id == KInterfaceId::kPlug ? this
                                                                                                   : nullptr;
}

void KPlug::Destroy() {
    // The end is announced while the connections still exist. Each step may delete the plug, so
    // `self` is tested before the next.
    const Watch self(this);
    NotifyEvent({KPlugEventCode::kDestroyed, this});
    if (self) SetPlugFlag(Flag::kBeingDestroyed, true);
    if (self) DisconnectAll();
    if (self) CutOneWayLinks();
}

void KPlug::ReleaseIfReleasable() {
    if (HasPlugFlag(Flag::kReleasable)) delete this;
}

void KPlug::SetPlugFlag(Flag flag, bool on) {
    const auto bit = static_cast<std::uint32_t>(flag);
    flags_ = on ? flags_ | bit : flags_ & ~bit;
}

bool KPlug::SetParent(KPlug* parent) {
    if (parent == parent_) return false;
    // The walk starts at the new parent itself, so it refuses both this plug and its descendants,
    // and the tree can't close into a ring.
    for (const KPlug* ancestor = parent; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == this) return false;
    }
    const bool filtered = HasPlugFlag(Flag::kFiltered);
    if (filtered && parent && std::ssize(parent->filtered_plugs_) >= kMaxFilteredPlugs) return false;

    // Listed with the new parent first: if push_back throws, parent_ and the old parent's list are
    // still as they were.
    if (parent) parent->children_.push_back(this);
    if (parent_) {
        if (filtered) parent_->DetachFilteredPlug(*this);
        std::vector<KPlug*>& siblings = parent_->children_;
        // base() points one past the match, hence the 1. The search from the back suits the
        // destructor, which removes the last child first.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    }
    parent_ = parent;
    // Attaching copies links through parent_, so it must follow the assignment.
    return !filtered || !parent || parent->AttachFilteredPlug(*this);
}

bool KPlug::AddChild(KPlug* child) {
    return child && child->SetParent(this);
}

bool KPlug::RemoveChild(KPlug* child) {
    return child && child->parent_ == this && child->SetParent(nullptr);
}

KPlug* KPlug::At(Side side, int index) const {
    return IsValidIndex(index, Count(side)) ? links_[side][index].plug : nullptr;
}

int KPlug::Find(Side side, const KPlug* plug) const {
    int index = Count(side) - 1;
    while (index >= 0 && links_[side][index].plug != plug)
        --index;
    return index;
}

bool KPlug::Accepts(Side side, const KPlug* plug) const {
    return HasPlugFlag(side == kSources ? Flag::kAcceptsSources : Flag::kAcceptsDestinations) &&
           filter_.Accept(plug);
}

bool KPlug::SetFilter(KPlugFilter filter, bool filtered) {
    if (!HasPlugFlag(Flag::kFiltered)) {
        if (filtered && parent_ && std::ssize(parent_->filtered_plugs_) >= kMaxFilteredPlugs) return false;
        const Watch self(this);
        // links_ is about to hold copies of the parent's entries, so the plug's own connections go
        // first, which may delete it.
        if (filtered) CutAllLinks();
        if (!self) return false;
    } else if (parent_) {
        // Clears what the old filter let through and frees a place, so that attaching again below
        // fits the limit.
        parent_->DetachFilteredPlug(*this);
    }
    // Set before attaching, which consults it. A plain plug that stays plain keeps its
    // connections, even those the new filter would refuse.
    filter_ = filter;
    SetPlugFlag(Flag::kFiltered, filtered);
    return !filtered || !parent_ || parent_->AttachFilteredPlug(*this);
}

KPlug* KPlug::FindFilteredPlug(KPlugFilter filter) {
    if (filter.IsType(KPlugTypeId::kNone) || filter.IsType(KPlugTypeId::kPlug)) return this;
    const auto found = std::find_if(filtered_plugs_.rbegin(), filtered_plugs_.rend(),
                                    [filter](const KPlug* view) { return view->filter_.IsEqual(filter); });
    return found == filtered_plugs_.rend() ? nullptr : *found;
}

KPlug* KPlug::GetFilteredPlug(KPlugFilter filter) {
    if (KPlug* existing = FindFilteredPlug(filter)) return existing;
    std::unique_ptr<KPlug> view(CreatePlug(filter));
    // The view must be a child before SetFilter, which then fills its lists from the parent. On
    // failure the unique_ptr deletes the view, whose destructor takes it off the parent's lists.
    if (!AddChild(view.get()) || !view->SetFilter(filter, true)) return nullptr;
    view->SetPlugFlag(Flag::kOwnedByParent, true);
    return view.release();
}

KPlug* KPlug::CreatePlug(KPlugFilter /*filter*/) {
    KPlug* plug = NoteIfNull(new (std::nothrow) KPlug);
    if (plug) plug->OnCreated();
    return plug;
}

bool KPlug::AttachFilteredPlug(KPlug& view) {
    if (std::ssize(filtered_plugs_) >= kMaxFilteredPlugs) return false;
    filtered_plugs_.push_back(&view);
    view.MirrorParent();
    return true;
}

void KPlug::DetachFilteredPlug(KPlug& view) {
    std::erase(filtered_plugs_, &view);
    view.ClearLinks();
}

void KPlug::ReleaseFilteredPlugs() {
    while (!filtered_plugs_.empty()) {
        KPlug& view = *filtered_plugs_.back();
        // Taken off the list first, so the loop advances even for a plug this one doesn't own;
        // that plug stays a child with empty lists.
        DetachFilteredPlug(view);
        if (!view.HasPlugFlag(Flag::kOwnedByParent)) continue;
        view.SetPlugFlag(Flag::kBeingDestroyed, true);
        view.Release();
    }
}

void KPlug::MirrorParent() {
    for (const Side side : {kSources, kDestinations}) {
        links_[side].clear();
        for (const Link& link : parent_->links_[side]) {
            if (Accepts(side, link.plug)) links_[side].push_back(link);
        }
    }
    // Nested filtered plugs copy from this plug's lists, so they come after both are complete.
    for (KPlug* view : filtered_plugs_)
        view->MirrorParent();
}

// Only copies are dropped here: the parent's connections stay and no notice is sent.
void KPlug::ClearLinks() {
    for (std::vector<Link>& links : links_)
        links.clear();
    for (KPlug* view : filtered_plugs_)
        view->ClearLinks();
}

bool KPlug::Notify(const KPlugNotice& notice) {
    KPlug* parent = GetListeningParent();
    if (!parent) return true;
    // Records which child the notice came through. The entry lives in this stack frame, so a
    // receiver may read it only during the call.
    const KNoticeChain chain{notice.chain, this};
    KPlugNotice forwarded = notice;
    forwarded.chain = &chain;
    return parent->Notify(forwarded);
}

bool KPlug::NotifyEvent(const KPlugEvent& event) {
    KPlug* parent = GetListeningParent();
    return !parent || parent->NotifyEvent(event);
}

bool KPlug::NotifyAux(const KPlugEvent& event) {
    KPlug* parent = GetListeningParent();
    return !parent || parent->NotifyAux(event);
}

bool KPlug::IsReplacing(const KPlug* a, const KPlug* b) const {
    // Asks parent_ directly, so unlike the notices above, this also goes up from a filtered plug
    // that its parent owns.
    return parent_ && parent_->IsReplacing(a, b);
}

void KPlug::ConnectionsChanged(KPlug* plug) {
    if (parent_) parent_->ConnectionsChanged(plug);
}

}  // namespace zntkit
