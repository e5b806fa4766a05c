#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/core/name.h"
#include "toolkit/core/string.h"
#include "toolkit/core/string_list.h"
#include "toolkit/object/connected_objects.h"
#include "toolkit/object/object_list.h"
#include "toolkit/object/object_name.h"
#include "toolkit/object/plug.h"
#include "toolkit/object/property/property_handle.h"

// Opens the body of every class derived from KFbxObject and leaves it public. It gives the class its id and
//   Create(manager, name, source): with a source, the properties read the source's values until they are set;
//   CreateInScene(scene, name): made by the scene's manager and connected as its member;
//   TypedClone(container, type): the clone when it is of this class; any other is destroyed.
#define ZNT_OBJECT(Class)                                                                              \
public:                                                                                                \
    static constexpr KFbxClassId ClassId{BuiltInClass::Class};                                         \
    KFbxClassId GetClassId() const override {                                                          \
        return ClassId;                                                                                \
    }                                                                                                  \
    static Class* Create(KFbxManager* manager, const char* name, const KFbxObject* source = nullptr) { \
        return KeepIfA<Class>(ClassId.CreateObject(manager, name, source));                            \
    }                                                                                                  \
    static Class* CreateInScene(KFbxObject* scene, const char* name) {                                 \
        return scene ? ConnectTo(scene, Create(scene->GetManager(), name)) : nullptr;                  \
    }                                                                                                  \
    Class* TypedClone(KFbxObject* container, CloneType type) const {                                   \
        return KeepIfA<Class>(Clone(container, type));                                                 \
    }

namespace zntkit {

class KFCurve;
class KFCurveNode;
class KFbxDocument;
class KFbxMessage;
class KFbxPeripheral;
class KFbxScene;
class KFbxStream;
class KFbxTakeNode;
class KFbxTakeNodeContainer;
class KTime;
class ObjectWatch;

enum class CloneType {
    kShallow = 0,   // a new object without the original's parts; most classes refuse it
    kInstance = 1,  // its properties read the original's values until they are set
    kCopy = 2,      // independent of the original
};

enum class LoadContentResult { kFailed, kLoaded, kAlreadyLoaded };

// The base of everything that a manager creates: a name, a tree of properties, and connections to other
// objects. An object is used by one thread at a time, as are its manager and the manager's other objects.
class KFbxObject : public KFbxPlug {
public:
    ZNT_OBJECT(KFbxObject)

    static constexpr std::uint32_t kContentLoadedFlag = 0x100000;

    // For creators only. The manager and the name are in place from Construct on.
    KFbxObject();

    // Stands for the object in connections; its other properties hang below.
    KFbxPropertyHandle RootProperty;

    // Takes along the sources that KFbxManager::CanDestroySrcObject names; `recursive` extends that to child
    // nodes. Does nothing for an object that is already on its way out.
    void Destroy(bool recursive = false, bool dependents = false) final;
    bool IsBeingDestroyed() const { return teardown_.started; }

    // Null for a class that can't be cloned, or not in that way. A container gets the clone as its last
    // source.
    virtual KFbxObject* Clone(KFbxObject* container, CloneType type) const;
    virtual bool Compare(const KFbxObject* other) const;
    // Copies the initial and the current name.
    void CopyBase(const KFbxObject& other);
    // Copies values by name, creating what is missing. References, and whatever is below them, are left out.
    void CopyPropertiesFrom(const KFbxObject& other);

    // Identity

    KFbxManager* GetManager() const final { return manager_; }
    KFbxClassId GetRuntimeClassId() const final {
        return rare_ && rare_->runtime_class_id.IsValid() ? rare_->runtime_class_id : GetClassId();
    }
    bool SetRuntimeClassId(KFbxClassId class_id) final;
    // What lookups by class ask: the runtime class decides, but can't claim a C++ class that the object
    // lacks.
    bool CountsAs(KFbxClassId class_id) const;
    std::uint64_t GetUniqueID() const { return unique_id_; }
    virtual KString GetTypeName() const;
    virtual KStringList GetTypeFlags() const;

    // The object that this one was created from, while it lives.
    KFbxObject* GetTemplateObject() const { return RootProperty.GetTemplateOwner(); }
    bool HasTemplateObject() const { return RootProperty.HasTemplateOwner(); }
    KFbxPropertyHandle GetClassTemplate() const;
    void SetClassTemplate(const KFbxPropertyHandle& class_template);

    // Names

    const char* GetName() const { return name_.GetCurrentName().CStr(); }
    const KString& GetNameString() const { return name_.GetCurrentName(); }
    void SetName(TextView name);
    const char* GetInitialName() const { return name_.GetInitialName().CStr(); }
    // Sets the current name too.
    void SetInitialName(TextView name);
    const KString& GetNameSpaceOnly() const { return name_.GetNameSpace(); }
    void SetNameSpace(TextView name_space) { name_.SetNameSpace(name_space); }
    // Innermost first.
    std::vector<KString> GetNameSpaceArray(char separator) const {
        return name_.GetNameSpaceArray(separator);
    }
    // The name without the name space and its separator.
    KString GetNameOnly() const;
    // That of the runtime class, such as "Model::".
    KString GetNameSpacePrefix() const { return GetRuntimeClassId().GetNameSpacePrefix(); }
    KString GetNameWithNameSpacePrefix() const { return GetNameSpacePrefix() + GetNameString(); }

    // Connections. Indices count the objects of class T in connection order; null when out of range.

    bool ConnectSrcObject(const KFbxObject* source) { return RootProperty.ConnectSrcObject(source); }
    bool DisconnectSrcObject(const KFbxObject* source) { return RootProperty.DisconnectSrcObject(source); }
    bool IsConnectedSrcObject(const KFbxObject* source) const {
        return RootProperty.IsConnectedSrcObject(source);
    }
    template <class T = KFbxObject>
    SourcesOf<T> Sources() const {
        return SourcesOf<T>(RootProperty);
    }
    template <class T = KFbxObject>
    DestinationsOf<T> Destinations() const {
        return DestinationsOf<T>(RootProperty);
    }
    template <class T = KFbxObject>
    int GetSrcCount() const {
        return Sources<T>().GetCount();
    }
    template <class T = KFbxObject>
    T* GetSrc(int index = 0) const {
        return Sources<T>()[index];
    }
    template <class T = KFbxObject>
    int GetDstCount() const {
        return Destinations<T>().GetCount();
    }
    template <class T = KFbxObject>
    T* GetDst(int index = 0) const {
        return Destinations<T>()[index];
    }

    // Documents. The classes belong to a higher layer, so the getters are templates that need them only where
    // they are called; GetDocument<KFbxObject>() does without.

    template <class T = KFbxDocument>
    T* GetDocument() const {
        return KFbxObjectCast<T>(RootProperty.GetDstObjectByClass(BuiltInClass::KFbxDocument));
    }
    template <class T = KFbxScene>
    T* GetScene() const {
        return KFbxObjectCast<T>(RootProperty.GetDstObjectByClass(BuiltInClass::KFbxScene));
    }
    // The outermost document around the object; a document that lies in none is its own.
    template <class T = KFbxDocument>
    T* GetRootDocument() const {
        return KFbxObjectCast<T>(FindRootDocument());
    }
    // Joins the document, along with everything connected below that has none; false for an object that is in
    // another one. Null leaves the current document.
    virtual bool SetDocument(KFbxObject* document);
    // The current take of the object's scene; null outside a scene.
    const char* GetSceneTakeName() const;

    // Notifications. Answering false to a request refuses it. Overrides end by calling their base.

    virtual bool PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property);
    virtual bool ConnectNotify(const KFbxConnectionNotify& notify);
    virtual void PropertyAdded(const KFbxPropertyHandle& /*property*/) {}
    virtual void PropertyRemoved(const KFbxPropertyHandle& /*property*/) {}

    // Animation. Objects that hold takes override these; a null take name means GetSceneTakeName.

    virtual KFbxTakeNodeContainer* GetTakeNodeContainer() { return nullptr; }
    // Behind KFbxPropertyHandle::GetKFCurveNode, CreateKFCurveNode and GetKFCurve.
    virtual KFCurveNode* FindPropertyCurveNode(const KFbxPropertyHandle& property, const char* take_name);
    virtual KFCurveNode* CreatePropertyCurveNode(const KFbxPropertyHandle& property, const char* take_name);
    virtual KFCurve* FindPropertyCurve(const KFbxPropertyHandle& property, const char* channel,
                                       const char* take_name);
    // Sets the property from its curves in the current take. False when it has none, or is not made of
    // numbers.
    virtual bool EvaluateProperty(const KFbxPropertyHandle& property, KTime time);
    // Makes the value of each property the default of its curves in that take.
    virtual void StoreDefaultsInTakeNode(KFbxTakeNode* take);

    // State

    // Starts at -1 and rises with every value that is set and every connection that changes.
    int GetUpdateId() const { return static_cast<int>(update_id_); }
    // Only kind 0 counts.
    int IncrementUpdateId(int kind = 0);
    bool GetSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    std::uint32_t GetObjectFlags() const { return flags_; }
    void SetObjectFlags(std::uint32_t flags) { flags_ = flags; }
    bool GetObjectFlag(std::uint32_t mask) const { return (flags_ & mask) != 0; }
    void SetObjectFlag(std::uint32_t mask, bool value) { flags_ = value ? flags_ | mask : flags_ & ~mask; }
    // 0 for a key that was never set.
    std::uint64_t GetUserData(std::uint64_t key) const;
    void SetUserData(std::uint64_t key, std::uint64_t value);
    // The "Url" property; "" and false for an object without one.
    virtual KString GetUrl() const;
    virtual bool SetUrl(const char* url);

    // Content that can be off-loaded

    bool IsContentLoaded() const { return GetObjectFlag(kContentLoadedFlag); }
    LoadContentResult LoadContent();
    virtual KFbxPeripheral* GetPeripheral() const;
    virtual void ContentClear() {}
    virtual bool ContentWriteTo(KFbxStream& /*stream*/) const { return false; }
    virtual bool ContentReadFrom(KFbxStream& /*stream*/) { return false; }

    // Services of the manager

    // The translation; else the default, or the key when that is null.
    virtual const char* GetLocalizedString(const char* key, const char* default_text = nullptr);
    void EmitMessage(std::unique_ptr<KFbxMessage> message) const;

protected:
    ~KFbxObject() override;

    // Overrides call their base first. If one throws, the object is destroyed as it stands.
    virtual void Construct(const KFbxObject* source);
    // Declares the properties; `force` is set for the object that fills the class template. Answers true when
    // the class has any.
    virtual bool ConstructProperties(bool force);
    // Overrides call their base last, and must cope with an unfinished Construct. Dependent objects,
    // connections and properties go afterwards, with the flags that reach this class.
    void Destruct(bool recursive, bool dependents) override;

    // The usual Clone of a class: creates the clone of `original` as `type` says, lets `fill(clone)` copy
    // what else it needs, and connects it to the container.
    template <class T, class Fill>
    static T* CloneObject(const T& original, const char* name, KFbxObject* container, CloneType type,
                          Fill fill) {
        if (type != CloneType::kInstance && type != CloneType::kCopy) return nullptr;
        T* clone = T::Create(original.GetManager(), name, type == CloneType::kInstance ? &original : nullptr);
        if (clone) fill(*clone);
        return ConnectTo(container, clone);
    }
    template <class T, class Fill>
    static T* CloneObject(const T& original, KFbxObject* container, CloneType type, Fill fill) {
        return CloneObject(original, original.GetName(), container, type, fill);
    }
    template <class T>
    static T* ConnectTo(KFbxObject* container, T* object) {
        if (container) container->ConnectSrcObject(object);
        return object;
    }
    template <class T>
    static T* KeepIfA(KFbxObject* object) {
        T* typed = KFbxObjectCast<T>(object);
        if (object && !typed) object->Destroy();
        return typed;
    }

    // For objects that hold takes. The values of the property's channels in the current take; none without
    // curves.
    virtual std::vector<double> EvaluatePropertyChannels(const KFbxPropertyHandle& property, KTime time);
    virtual void ApplyPropertyValueToTake(const KFbxPropertyHandle& property, KFbxTakeNode* take);

    // For documents.
    virtual const char* GetCurrentTakeName() const { return nullptr; }
    virtual void SourceRenamed(const KFbxObject& /*source*/) {}

private:
    friend class KFbxManager;
    friend class ObjectWatch;

    // Destroy keeps its stack in the objects themselves, so that it neither recurses nor allocates.
    struct Teardown {
        KFbxObject* owner = nullptr;
        int next_source = 0;
        bool started = false;
        bool recursive = false;
        bool dependents = false;
    };

    void BeginTeardown(KFbxObject* owner, bool recursive, bool dependents) noexcept;
    KFbxObject* FindNextDependent() noexcept;
    void FinishTeardown() noexcept;
    KFbxObject* FindRootDocument() const;
    void SpreadDocument(KFbxObject* document);
    void AnnounceRename();

    // What few objects have, made when first needed: a runtime class other than their own, user data, and a
    // place in the manager's list of scenes, which only scenes take.
    struct Rare {
        KFbxClassId runtime_class_id;  // null for the object's own class
        std::vector<std::pair<std::uint64_t, std::uint64_t>> user_data;
        std::optional<ObjectLink> scene_link;
    };

    Rare& MakeRare();

    // Which of its manager's lists of all objects holds the object. Its kind's list and the list of scenes
    // hold it exactly while it is registered, so that it always leaves the lists that it joined.
    enum class Listing : std::uint8_t { kNone, kRegistered, kSetAside };

    KFbxManager* manager_ = nullptr;
    ObjectName name_;
    std::uint64_t unique_id_;
    std::uint32_t flags_ = kContentLoadedFlag;
    std::uint32_t update_id_ = ~0u;
    bool selected_ = false;
    bool counted_as_instance_ = false;
    bool belongs_to_manager_ = false;
    Listing listing_ = Listing::kNone;
    Teardown teardown_;
    ObjectLink all_objects_link_;
    ObjectLink kind_link_;
    std::unique_ptr<Rare> rare_;
    ObjectWatch* watchers_ = nullptr;  // the newest
};

// Emitted by an object after one of its properties was set.
class KFbxObjectPropertyChanged : public kfbxevents::KFbxEvent<KFbxObjectPropertyChanged> {
public:
    static constexpr char kEventName[] = "KFbxObjectPropertyChanged";

    explicit KFbxObjectPropertyChanged(const KFbxPropertyHandle& changed) : property(changed) {}

    KFbxPropertyHandle property;
};

// Fills the creator slot of T's class. Each layer has one function that does this for its classes.
template <class T>
void RegisterCreator() {
    T::ClassId.SetCreator([]() -> KFbxObject* { return new T; });
}

// The text after the first "::"; all of it when there is none.
KString KFbxRemoveNameSpacePrefix(TextView name);

}  // namespace zntkit
