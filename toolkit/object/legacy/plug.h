#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/object/legacy/interfaces.h"
#include "toolkit/object/legacy/plug_handle.h"
#include "toolkit/object/legacy/plug_notice.h"
#include "toolkit/object/legacy/plug_type.h"

namespace zntkit {

class KProperty;

// Visits the indices of a list from the last to the first, even if the visits shorten the list.
template <class Count, class Visit>
void VisitFromLast(Count count, Visit visit) {
    for (int index = count() - 1; index >= 0; index = std::min(index, count()) - 1)
        visit(index);
}

// The root of the older object model: ordered sources and destinations, every change to which is negotiated
// and announced through Notify. A filtered plug is a child that shows those of its parent's connections that
// its filter accepts. Only handles and types are guarded; one graph of plugs belongs to one thread at a time.
class KPlug : public ICallback {
public:
    enum class Flag : std::uint32_t {
        kAcceptsSources = 1,
        kAcceptsDestinations = 2,
        kOneWayDestination = 4,  // every connection to this plug is one-way
        kFiltered = 8,           // set through SetFilter
        kOwnedByParent = 16,     // a filtered plug that its parent deletes; it passes nothing up
        kReleasable = 32,
        kBeingDestroyed = 64,
    };

    // A connection flag: the source doesn't list the destination and is neither asked nor told.
    static constexpr std::uint8_t kOneWay = 2;
    static constexpr int kMaxFilteredPlugs = 256;

    // Turns null when its plug is deleted, which any notification may cause.
    class Watch {
    public:
        explicit Watch(KPlug* plug = nullptr) { Reset(plug); }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { Reset(nullptr); }

        void Reset(KPlug* plug);
        operator KPlug*() const { return plug_; }
        KPlug* operator->() const { return plug_; }

    private:
        KPlug* plug_ = nullptr;
        Watch* next_ = nullptr;
    };

    KPlug() = default;
    ~KPlug() override;

    // The calls are counted. Handles work from the first StartUp to the last ShutDown.
    static void StartUp() noexcept;
    static void ShutDown() noexcept;
    // Empty while the plug system is stopped, or without memory.
    HdlKObject GetHandle() noexcept;

    // A class gets its place among the types by overriding GetTypeId alone.
    virtual KPlugTypeId GetTypeId() const { return KPlugTypeId::kPlug; }
    const KPlugTypeInfo& GetTypeInfo() const;
    const char* GetTypeName() const { return GetTypeInfo().name; }
    bool IsA(KPlugTypeId type) const;
    virtual KPlugTypeId GetModelTypeId() const { return KPlugTypeId::kPlug; }
    const char* GetModelTypeName() const { return ""; }
    // The next free id, up to 698, for a subtype of a known type. The name is not copied.
    static std::optional<KPlugTypeId> RegisterType(const char* name, KPlugTypeId parent);
    static std::optional<KPlugFilter> GetFilter(KPlugTypeId type);

    void* GetInterface(KInterfaceId id) override;
    void Release() override { delete this; }
    // Announces the plug's end and breaks all its connections, but doesn't delete it.
    virtual void Destroy();

    bool HasPlugFlag(Flag flag) const { return flags_ & static_cast<std::uint32_t>(flag); }
    void SetPlugFlag(Flag flag, bool on);

    // A parent doesn't own its children; they lose it when it dies. Setting fails for the present parent, for
    // a descendant and for a filtered plug too many.
    KPlug* GetParent() const { return parent_; }
    bool HasParent() const { return parent_ != nullptr; }
    virtual bool SetParent(KPlug* parent);
    virtual bool AddChild(KPlug* child);
    virtual bool RemoveChild(KPlug* child);

    virtual int GetPropertyCount() const { return 0; }
    virtual KProperty* GetProperty(int /*index*/) const { return nullptr; }

    // Null for an index out of range; the searches start from the last entry and answer -1 for none.
    int GetSrcCount() const { return Count(kSources); }
    int GetDstCount() const { return Count(kDestinations); }
    KPlug* GetSrc(int index) const { return At(kSources, index); }
    KPlug* GetDst(int index) const { return At(kDestinations, index); }
    int FindSrc(const KPlug* plug) const { return Find(kSources, plug); }
    int FindDst(const KPlug* plug) const { return Find(kDestinations, plug); }
    bool IsConnectedSrc(const KPlug* plug) const { return FindSrc(plug) >= 0; }
    bool IsConnectedDst(const KPlug* plug) const { return FindDst(plug) >= 0; }

    // Each end lists the other before the given plug, or last. A pair connected twice is listed twice.
    static bool Connect(KPlug* source, KPlug* before_destination, KPlug* destination, KPlug* before_source,
                        std::uint8_t flags = 0);
    bool ConnectSrc(KPlug* source, std::uint8_t flags = 0) {
        return Connect(source, nullptr, this, nullptr, flags);
    }
    bool ConnectDst(KPlug* destination, std::uint8_t flags = 0) {
        return Connect(this, nullptr, destination, nullptr, flags);
    }

    static bool Disconnect(KPlug* source, KPlug* destination);
    bool DisconnectSrcAt(int index) { return Disconnect(GetSrc(index), this); }
    bool DisconnectDstAt(int index) { return Disconnect(this, GetDst(index)); }
    void DisconnectAllSrc();
    void DisconnectAllDst();
    // Also lets go of the filtered plugs.
    void DisconnectAll();

    // The replacement takes the old plug's place in this plug's list, and lists this plug at `position`.
    bool ReplaceSrc(KPlug* old_source, KPlug* replacement, int position) {
        return Replace(kSources, old_source, replacement, position);
    }
    bool ReplaceDst(KPlug* old_destination, KPlug* replacement, int position) {
        return Replace(kDestinations, old_destination, replacement, position);
    }

    // What the plug accepts at the other end. A plug that turns filtered gives up connections of its own.
    bool SetFilter(KPlugFilter filter, bool filtered = false);
    // The plug itself for a filter that accepts every plug. Get makes a missing one; null when it can't.
    KPlug* FindFilteredPlug(KPlugFilter filter);
    KPlug* GetFilteredPlug(KPlugFilter filter);
    // Null without memory.
    virtual KPlug* CreatePlug(KPlugFilter filter);

    // All of these go up to the parent. Without one, notices and events are answered with true.
    virtual bool Notify(const KPlugNotice& notice);
    virtual bool NotifyEvent(const KPlugEvent& event);
    virtual bool NotifyAux(const KPlugEvent& event);
    virtual bool IsReplacing(const KPlug* a, const KPlug* b) const;
    // `plug` lost a connection for good.
    virtual void ConnectionsChanged(KPlug* plug);

    bool SignalOn() { return Notify({KNoticeCode::kSignalOn, this}); }
    bool SignalOff() { return Notify({KNoticeCode::kSignalOff, this}); }

protected:
    virtual void OnCreated() {}
    // Around every disconnection.
    virtual void BeginConnectionChange() {}
    virtual void EndConnectionChange() {}

    // The Release of classes whose objects may live on the stack or inside another object.
    void ReleaseIfReleasable();

private:
    enum Side { kSources, kDestinations };
    struct Link {
        KPlug* plug;
        std::uint8_t flags;
    };
    class Ends;
    class Connection;
    class Disconnection;

    int Count(Side side) const { return static_cast<int>(links_[side].size()); }
    KPlug* At(Side side, int index) const;
    int Find(Side side, const KPlug* plug) const;
    bool Accepts(Side side, const KPlug* plug) const;
    bool Replace(Side side, KPlug* old_plug, KPlug* replacement, int position);
    void CutAllLinks();
    void CutOneWayLinks();

    KPlug* GetListeningParent() const { return HasPlugFlag(Flag::kOwnedByParent) ? nullptr : parent_; }
    bool AttachFilteredPlug(KPlug& view);
    void DetachFilteredPlug(KPlug& view);
    void ReleaseFilteredPlugs();
    void MirrorParent();
    void ClearLinks();
    void ReleaseHandle() noexcept;

    std::array<std::vector<Link>, 2> links_;
    // Listed nowhere else on this side, yet they must forget this plug when it dies.
    std::vector<KPlug*> one_way_destinations_;
    KPlug* parent_ = nullptr;
    std::vector<KPlug*> children_;
    std::vector<KPlug*> filtered_plugs_;
    Watch* newest_watch_ = nullptr;
    HdlKObject handle_;
    KPlugFilter filter_;
    std::uint32_t flags_ = static_cast<std::uint32_t>(Flag::kAcceptsSources) |
                           static_cast<std::uint32_t>(Flag::kAcceptsDestinations) |
                           static_cast<std::uint32_t>(Flag::kReleasable);
};

}  // namespace zntkit
