#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/object/legacy/object_events.h"
#include "toolkit/object/legacy/plug.h"
#include "toolkit/object/legacy/property_type.h"

namespace zntkit {

class KDataType;
class KGenericObjectList;
class KObjectList;

class KCloneReceiver {
public:
    virtual void TakeClones(KObjectList& clones) = 0;

protected:
    ~KCloneReceiver() = default;
};

// Connections to the objects in these lists, which may be null, are dropped rather than moved to a clone.
using KCloneLists = std::array<const KGenericObjectList*, 2>;

// An object of the older model: a plug with a name, a state and properties, which turns the notices about its
// connections into hooks and events. No hook may delete the object that it is called on.
class KObject : public KPlug {
public:
    // Bits of the capability word.
    static constexpr std::uint32_t kCapabilityCloned = 2;
    static constexpr std::uint32_t kCapabilityNoAnimation = 32;
    // Bits of the state word.
    static constexpr std::uint32_t kStateActive = 1;
    static constexpr std::uint32_t kStateMarked = 2;
    // A bit of the option word: lost sources are neither reported nor make references vanish.
    static constexpr std::uint32_t kOptionQuietDisconnect = 8;
    // What Copy copies.
    static constexpr std::uint32_t kCopyValues = 1;
    static constexpr std::uint32_t kCopyAnimatables = 4;
    static constexpr std::uint32_t kCopyAnimatedValues = 8;
    static constexpr std::uint32_t kCopyValuesAlt = 16;
    // What CloneInto does. Moving connections resets the state too.
    static constexpr std::uint32_t kCloneValues = 2;
    static constexpr std::uint32_t kCloneDestinations = 4;
    static constexpr std::uint32_t kCloneSources = 8;
    static constexpr std::uint32_t kCloneResetState = 16;
    static constexpr std::uint32_t kCloneHandOver = 64;

    enum class RetargetMode { kSources = 1, kDestinations = 2 };

    KObject() = default;
    // Deletes the properties that the object owns.
    ~KObject() override;

    KPlugTypeId GetTypeId() const override { return KPlugTypeId::kObject; }
    KPlugTypeId GetModelTypeId() const final { return KPlugTypeId::kObject; }
    void* GetInterface(KInterfaceId id) override;

    bool HasCapability(std::uint32_t bits) const { return capabilities_ & bits; }
    void AddCapability(std::uint32_t bits) { capabilities_ |= bits; }
    void SetOptions(std::uint32_t options) { options_ = options; }

    std::uint32_t GetStateFlags() const { return state_; }
    // False when the state was already this one. Every change that leaves the object active stamps it anew.
    virtual bool SetStateFlags(std::uint32_t state);
    std::uint32_t GetStamp() const { return stamp_; }
    void ResetState() { SetStateFlags(state_ & ~kStateActive); }
    void ClearStateIfOwned();

    // The owner hears the object's notices and events. Setting it makes no connection.
    KObject* GetOwner() const { return owner_.GetKObject(); }
    void SetOwner(KObject* owner);
    // A class that answers a type keeps its namespace relative to its first destination of that type.
    virtual KPlugTypeId GetOwnerTypeId() const { return KPlugTypeId::kNone; }

    // Names. The raw setters store the text as it is.
    virtual const char* GetName() const { return name_.CStr(); }
    const char* GetNameSpace() const { return name_space_.CStr(); }
    const char* GetFullName();
    // A blank name becomes "1".
    void SetName(TextView name);
    void SetNameRaw(TextView name);
    void SetNameSpace(TextView name_space);
    void SetNameSpaceRaw(TextView name_space);
    // Takes the namespace and the name out of "library:::type::namespace:name".
    void SetFullName(TextView full_name);
    void InvalidateFullName(bool recursive);

    // Connections by type. The objects are null where the plug at that index is none.
    using KPlug::GetDst;
    KPlug* GetDst(int index, KPlugTypeId type);
    KObject* GetSrcObject(int index, KPlugTypeId type = KPlugTypeId::kNone);
    KObject* GetDstObject(int index, KPlugTypeId type = KPlugTypeId::kNone);
    int GetDstObjectCount(KPlugTypeId type);
    // The topmost of a plug and its parents, if that is an object.
    static KObject* GetRootObject(KPlug& plug);
    // Whether neither the object nor its properties have any connection but the one to an owner.
    bool IsUnconnected() const;
    bool CanDetachDestinations();
    void DisconnectAllSrcObjects();
    void DisconnectAllButOwner();

    // Events.
    bool Notify(const KPlugNotice& notice) override;
    bool NotifyEvent(const KPlugEvent& event) override;
    bool NotifyAux(const KPlugEvent& event) override;
    bool IsReplacing(const KPlug* a, const KPlug* b) const override;
    void ConnectionsChanged(KPlug* plug) override;
    virtual bool EmitEvent(const KObjectEvent& event);
    bool SendEvent25() { return EmitEvent({KObjectEventCode::kEvent25}); }
    bool SendEvent26() { return EmitEvent({KObjectEventCode::kEvent26}); }
    // Sends the event on this object and on all those whose namespaces are relative to it.
    void BroadcastEvent(const char* text, KPlugEventCode code);
    // Its callbacks get a KObjectConnectionEvent for every change to the object's source objects.
    KCallbackList& GetEventList() { return event_list_; }
    // Answering false to kClearing, kAdding or kRemoving vetoes that change to an observed list.
    virtual bool OnListChange(KGenericObjectList& /*list*/, KChangeCode, KObject* /*object*/, int /*index*/) {
        return true;
    }

    // Properties.
    int GetPropertyCount() const override { return static_cast<int>(properties_.size()); }
    KProperty* GetProperty(int index) const override;
    KProperty* FindProperty(TextView name) const;
    int GetAnimatableCount() const;
    KProperty* GetAnimatable(int index) const;

    // A name that is taken gets a number, unless the existing property is wanted. Only a reference uses
    // `source`. Null for a type without a value class, for forbidden animation and without memory.
    KProperty* CreateProperty(TextView name, KPropertyType type, const KDataType* data_type = nullptr,
                              bool user_property = false, bool animatable = false, KPlug* source = nullptr,
                              bool return_existing = false);
    // Without a name, the reference is called "object.property" after its target.
    KProperty* CreateReferenceProperty(KProperty* target, const char* name = nullptr);
    KProperty* CreatePropertyLike(const KProperty* model);
    // Takes a property that has this object for its parent.
    void AddProperty(KProperty* property);

    // Takes the property off the list and removes the references to it; the caller then owns it.
    bool RemovePropertyAt(int index);
    // These delete an owned property, and disconnect any other.
    bool DestroyPropertyAt(int index);
    void RemoveProperty(KProperty* property);
    void RemovePropertyIfAnimatable(KProperty* property);
    void DestroyAllProperties();
    void RemoveReferencesTo(KProperty* property);

    // Copying does nothing unless this is another object, of the other's type or a subtype.
    void Copy(const KObject& other, std::uint32_t flags);
    void CopyValues(const KObject& other);
    void CopyValuesAlt(const KObject& other);
    void CopyAnimatedValues(const KObject& other);
    void CreateAnimatablesLike(const KObject& other);

    bool CloneInto(KObject& target, std::uint32_t flags, KCloneReceiver* receiver = nullptr,
                   const KCloneLists& lists = {});
    // Moves the connections of the object, and of its properties to the target's of the same names.
    bool RetargetConnections(RetargetMode mode, KObject& target, const KCloneLists& lists = {});
    virtual bool AcceptsSource(const KPlug* /*plug*/) const { return true; }
    virtual bool AcceptsPlug(const KPlug* plug) const { return !plug || !plug->IsA(KPlugTypeId::kEntity); }
    virtual bool AllowsRemovalBy(const KPlug* /*plug*/) const { return true; }

protected:
    // For the destructor of a derived class, while the object still has that class's type.
    void DestroyOnce();

    // A change to the source objects of `subject`, which is this object or one of its children.
    virtual bool OnConnectionEvent(KPlug* subject, KChangeCode code, KObject* other, int index);
    // A change to this object's own source objects, and to its destination objects.
    virtual bool OnPlugEvent(KChangeCode code, KObject* other, int index);
    virtual bool OnDestinationEvent(KChangeCode, KObject* /*other*/, int /*index*/) { return true; }
    virtual bool OnSourceEvent(KObject& /*source*/, const KObjectEvent&) { return false; }
    virtual bool OnPropertyListChange(KChangeCode, KProperty&) { return true; }
    virtual void OnCloned(KCloneReceiver*) {}

    // What an owner hears from the objects that it owns. It can refuse their connections.
    virtual bool OnOwnedNotice(const KPlugNotice&) { return true; }
    virtual void OnOwnedPlugEvent(const KPlugEvent&) {}
    virtual void OnOwnedAuxEvent(const KPlugEvent&) {}
    virtual void OnOwnedEvent(KObject& /*sender*/, const KObjectEvent&) {}

private:
    friend class KProperty;

    struct Replacement {
        KNoticeCode begin;
        const KPlug* subject;
        const KPlug* other;

        bool operator==(const Replacement&) const = default;
    };

    static constexpr std::uint32_t kInitialCapabilities = 0x2B3DF;

    void TrackReplacement(const KPlugNotice& notice);
    bool CallHooks(const KPlugNotice& notice);
    void AnnounceState(KObjectEventCode event, KPlugEventCode plug_event);

    KObject* GetNameSpaceParent(KPlugTypeId type) const;
    KString GetNameSpacePath(KString KObject::*part, KPlugTypeId type) const;
    std::vector<KObject*> GetNameSpaceDescendants();
    void ChangeNameSpace(const KString& given, const KString& stored, bool raw);
    void RebaseNameSpace(KObject& source) const;

    int IndexOf(const KProperty* property) const;
    bool CanCopyFrom(const KObject& other) const { return &other != this && IsA(other.GetTypeId()); }
    void CopyMatching(const KObject& other, void (KProperty::*hook)(const KProperty&));

    HdlKObject owner_;
    KString name_;
    KString name_space_;
    KString checked_name_space_;  // as SetNameSpace last left it; the raw setter doesn't touch it
    KString full_name_;
    bool full_name_dirty_ = true;
    std::uint32_t capabilities_ = kInitialCapabilities;
    std::uint32_t options_ = 0;
    std::uint32_t state_ = 0;
    std::uint32_t stamp_ = 0;
    KCallbackList event_list_;
    std::vector<Replacement> replacements_;
    std::vector<KProperty*> properties_;
};

}  // namespace zntkit
