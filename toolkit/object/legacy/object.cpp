#include "toolkit/object/legacy/object.h"

#include <atomic>

#include "toolkit/object/legacy/property.h"

namespace zntkit {
namespace {

constinit std::atomic<std::uint32_t> last_stamp = 1;

struct HookRow {
    KNoticeCode notice;
    KChangeCode change;
    bool about_source;
};

constexpr HookRow kConnectionHooks[] = {
    {KNoticeCode::kConnectingSrc, KChangeCode::kAdding, true},
    {KNoticeCode::kConnectingDst, KChangeCode::kAdding, false},
    {KNoticeCode::kConnectedSrc, KChangeCode::kAdded, true},
    {KNoticeCode::kConnectedDst, KChangeCode::kAdded, false},
    {KNoticeCode::kDisconnectingSrc, KChangeCode::kRemoving, true},
    {KNoticeCode::kDisconnectingDst, KChangeCode::kRemoving, false},
    {KNoticeCode::kDisconnectedSrc, KChangeCode::kRemoved, true},
    {KNoticeCode::kDisconnectedDst, KChangeCode::kRemoved, false},
};

}  // namespace

KObject::~KObject() {
    event_list_.Destroy();
    DisconnectAllSrcObjects();
    Disconnect(this, GetOwner());
    DestroyAllProperties();
}

void KObject::DestroyOnce() {
    if (HasPlugFlag(Flag::kBeingDestroyed)) return;
    ClearStateIfOwned();
    Destroy();
}

void* KObject::GetInterface(KInterfaceId id) {
    return id == KInterfaceId::kObject ? this : KPlug::GetInterface(id);
}

void KObject::SetOwner(KObject* owner) {
    owner_ = owner ? owner->GetHandle() : HdlKObject();
}

void KObject::ClearStateIfOwned() {
    if (GetOwner()) ResetState();
}

bool KObject::SetStateFlags(std::uint32_t state) {
    const std::uint32_t changed = state_ ^ state;
    const bool active = state & kStateActive;
    state_ = state;
    if (changed && active) stamp_ = ++last_stamp;

    if (!(changed & kStateActive)) {
        if (active) AnnounceState(KObjectEventCode::kActiveConfirmed, KPlugEventCode::kActiveConfirmed);
    } else if (active) {
        AnnounceState(KObjectEventCode::kActivated, KPlugEventCode::kActivated);
    } else {
        AnnounceState(KObjectEventCode::kDeactivated, KPlugEventCode::kDeactivated);
    }
    if (changed & kStateMarked)
        EmitEvent({state & kStateMarked ? KObjectEventCode::kMarked : KObjectEventCode::kUnmarked});
    return changed != 0;
}

void KObject::AnnounceState(KObjectEventCode event, KPlugEventCode plug_event) {
    EmitEvent({event});
    NotifyEvent({plug_event, this});
}

KPlug* KObject::GetDst(int index, KPlugTypeId type) {
    const KPlug* view = GetFilteredPlug(KPlugFilter(type));
    return view ? view->GetDst(index) : nullptr;
}

KObject* KObject::GetSrcObject(int index, KPlugTypeId type) {
    const KPlug* view = GetFilteredPlug(KPlugFilter(type));
    return view ? dynamic_cast<KObject*>(view->GetSrc(index)) : nullptr;
}

KObject* KObject::GetDstObject(int index, KPlugTypeId type) {
    return dynamic_cast<KObject*>(GetDst(index, type));
}

int KObject::GetDstObjectCount(KPlugTypeId type) {
    const KPlug* view = GetFilteredPlug(KPlugFilter(type));
    return view ? view->GetDstCount() : 0;
}

KObject* KObject::GetRootObject(KPlug& plug) {
    KPlug* root = &plug;
    while (root->HasParent())
        root = root->GetParent();
    return dynamic_cast<KObject*>(root);
}

bool KObject::IsUnconnected() const {
    if (GetSrcCount() > 0 || GetDstCount() > (GetOwner() ? 1 : 0)) return false;
    return std::all_of(properties_.begin(), properties_.end(), [](const KProperty* property) {
        return property->GetSrcCount() == 0 && property->GetDstCount() == 0;
    });
}

bool KObject::CanDetachDestinations() {
    for (int index = 0; index < GetDstCount(); ++index) {
        const auto* holder = dynamic_cast<KObject*>(GetDst(index)->GetParent());
        if (!holder) holder = dynamic_cast<KObject*>(GetDst(index));
        if (holder && !holder->AllowsRemovalBy(this)) return false;
    }
    return true;
}

void KObject::DisconnectAllSrcObjects() {
    VisitFromLast([this] { return GetSrcCount(); },
                  [this](int index) { Disconnect(dynamic_cast<KObject*>(GetSrc(index)), this); });
}

void KObject::DisconnectAllButOwner() {
    VisitFromLast([this] { return GetPropertyCount(); },
                  [this](int index) {
                      // A reference is deleted along with its last source.
                      const Watch property(properties_[index]);
                      property->DisconnectAllSrc();
                      if (property) property->DisconnectAllDst();
                  });
    DisconnectAllSrc();
    VisitFromLast([this] { return GetDstCount(); },
                  [this](int index) {
                      if (GetDst(index) != GetOwner()) DisconnectDstAt(index);
                  });
}

bool KObject::Notify(const KPlugNotice& notice) {
    TrackReplacement(notice);
    if (!CallHooks(notice)) return false;
    if (KObject* owner = GetOwner(); owner && !owner->OnOwnedNotice(notice)) return false;
    return KPlug::Notify(notice);
}

void KObject::TrackReplacement(const KPlugNotice& notice) {
    using enum KNoticeCode;
    if (notice.code == kSourceReplaceBegins || notice.code == kDestinationReplaceBegins) {
        replacements_.push_back({notice.code, notice.subject, notice.other});
    } else if (notice.code == kSourceReplaceEnds || notice.code == kDestinationReplaceEnds) {
        const KNoticeCode begin =
            notice.code == kSourceReplaceEnds ? kSourceReplaceBegins : kDestinationReplaceBegins;
        const auto found = std::find(replacements_.begin(), replacements_.end(),
                                     Replacement{begin, notice.subject, notice.other});
        if (found != replacements_.end()) replacements_.erase(found);
    }
}

bool KObject::CallHooks(const KPlugNotice& notice) {
    const KNoticeCode code = notice.code;
    auto* other = dynamic_cast<KObject*>(notice.other);
    if (!other) {
        if (code != KNoticeCode::kSignalOn && code != KNoticeCode::kSignalOff) return true;
        const KChangeCode signal =
            code == KNoticeCode::kSignalOn ? KChangeCode::kSignalOn : KChangeCode::kSignalOff;
        return OnConnectionEvent(notice.subject, signal, nullptr, notice.index);
    }

    const bool own = notice.subject == this;
    if (own && code == KNoticeCode::kFirstRelay)
        return OnPlugEvent(KChangeCode::kFirstRelay, other, notice.index);
    if (own && code == KNoticeCode::kSecondRelay)
        return OnPlugEvent(KChangeCode::kSecondRelay, other, notice.index);

    const HookRow* row = std::find_if(std::begin(kConnectionHooks), std::end(kConnectionHooks),
                                      [code](const HookRow& candidate) { return candidate.notice == code; });
    if (row == std::end(kConnectionHooks)) return true;
    if (!row->about_source) return !own || OnDestinationEvent(row->change, other, notice.index);
    if (!own && row->change == KChangeCode::kRemoved && (options_ & kOptionQuietDisconnect)) return true;
    const bool answer = OnConnectionEvent(notice.subject, row->change, other, notice.index);
    return own ? OnPlugEvent(row->change, other, notice.index) : answer;
}

bool KObject::NotifyEvent(const KPlugEvent& event) {
    if (KObject* owner = GetOwner()) owner->OnOwnedPlugEvent(event);
    return KPlug::NotifyEvent(event);
}

bool KObject::NotifyAux(const KPlugEvent& event) {
    if (KObject* owner = GetOwner()) owner->OnOwnedAuxEvent(event);
    return KPlug::NotifyAux(event);
}

bool KObject::IsReplacing(const KPlug* a, const KPlug* b) const {
    return std::any_of(replacements_.begin(), replacements_.end(), [a, b](const Replacement& record) {
        return (record.subject == a && record.other == b) || (record.subject == b && record.other == a);
    });
}

void KObject::ConnectionsChanged(KPlug* plug) {
    if (options_ & kOptionQuietDisconnect) return;
    auto* property = dynamic_cast<KProperty*>(plug);
    if (!property || !property->IsReference() || property->GetReferencedProperty()) return;
    if (KObject* owner = property->GetOwner()) owner->RemoveProperty(property);
}

bool KObject::EmitEvent(const KObjectEvent& event) {
    if (event.code == KObjectEventCode::kDestroying) NotifyEvent({KPlugEventCode::kDestroyed, this});
    if (KObject* owner = GetOwner()) owner->OnOwnedEvent(*this, event);
    for (int index = 0; index < GetDstCount(); ++index) {
        if (auto* destination = dynamic_cast<KObject*>(GetDst(index)))
            destination->OnSourceEvent(*this, event);
    }
    return true;
}

bool KObject::OnConnectionEvent(KPlug* subject, KChangeCode code, KObject* other, int /*index*/) {
    if (subject != this || event_list_.IsEmpty()) return true;
    KObjectConnectionEvent event{
        {KObjectConnectionEvent::kType}, this, GetHandle(), other ? other->GetHandle() : HdlKObject(), code};
    event_list_.Invoke(nullptr, &event);
    return true;
}

bool KObject::OnPlugEvent(KChangeCode code, KObject* other, int index) {
    const auto emit_about_other = [&](KObjectEventCode event) {
        return !other || EmitEvent({event, other, nullptr, index});
    };
    switch (code) {
        case KChangeCode::kAdding: return emit_about_other(KObjectEventCode::kSourceConnecting);
        case KChangeCode::kRemoving: return emit_about_other(KObjectEventCode::kSourceDisconnecting);
        case KChangeCode::kFirstRelay: return emit_about_other(KObjectEventCode::kFirstRelay);
        case KChangeCode::kSecondRelay: return emit_about_other(KObjectEventCode::kSecondRelay);
        case KChangeCode::kAdded:
            EmitEvent({KObjectEventCode::kSourceConnected, other, nullptr, index});
            if (other) RebaseNameSpace(*other);
            break;
        case KChangeCode::kRemoved: EmitEvent({KObjectEventCode::kSourceDisconnected, other}); break;
        default: return true;
    }
    return EmitEvent({KObjectEventCode::kSourcesChanged, other, nullptr, index});
}

}  // namespace zntkit
