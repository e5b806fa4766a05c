/*
 * Makes objects for a manager, keeps them in linked lists and destroys what is left when the
 * manager goes. The first manager starts the process-wide services (plugs, system layer, name
 * pool, classes, data types) and the last one stops them, under one lock. CreateObjectFrom builds
 * an object and registers it; RegisterObject threads it into the list of all objects and, where
 * they apply, a kind list and the scene list. DestroyObjects empties these lists in a fixed order,
 * parking what it spares in a separate list. Class and data type calls pass through to
 * process-wide tables, while file type names and class states are kept per manager.
 */
#include "toolkit/object/manager.h"

#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/name_pool.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/core/system_layer.h"
#include "toolkit/object/class_registry.h"
#include "toolkit/object/legacy/plug.h"
#include "toolkit/object/localization_provider.h"
#include "toolkit/object/message/message_emitter.h"
#include "toolkit/object/message/notification_list.h"
#include "toolkit/object/object_meta_data.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"Object not found", ""};

// Atomic because one thread may set a creator while another creates a manager. Constant
// initialisation makes them ready before dynamic initialisers run, so a layer can register its
// creator from one.
constinit std::atomic<KFbxManager::ServiceCreator> xref_manager_creator{nullptr};
constinit std::atomic<KFbxManager::ServiceCreator> io_plugin_registry_creator{nullptr};

// The mutex guards the count, and is also held while the services start or stop.
struct KitUsers {
    std::mutex mutex;
    int count = 0;
};

KitUsers& GetKitUsers() {
    static Lasting<KitUsers> users;
    return *users;
}

// Each step copes with a start that never got as far.
void StopKit() noexcept {
    // The tables of data types, classes and names go before the system layer, and the plug layer
    // goes last because StartKit brings it up first.
    data_type_table::DestroyDataTypes();
    class_registry::UnregisterClasses();
    KFbxLogMsgRegistry::UnregisterBuiltInClasses();
    KNamePool::Destroy();
    KFbxSystemShutdown(kSystemAll);
    KPlug::ShutDown();
}

void StartKit() {
    // Until it is dismissed, an exception from a later step runs StopKit, so a failed start leaves
    // nothing half running.
    ScopeExit roll_back(StopKit);
    KPlug::StartUp();
    KFbxSystemStartup(kSystemAll);
    KNamePool::Create();
    class_registry::RegisterBuiltInClasses();
    RegisterCreator<KFbxObject>();
    RegisterCreator<KFbxObjectMetaData>();
    KFbxLogMsgRegistry::RegisterBuiltInClasses();
    // Turns the failure result into the exception that KFbxManager::Create catches, and lets the
    // roll-back run.
    if (!data_type_table::RegisterBuiltInDataTypes()) throw std::bad_alloc();
    roll_back.Dismiss();
}

std::unique_ptr<ManagerService> CreateService(KFbxManager::ServiceCreator creator) {
    return creator ? creator() : nullptr;
}

// Counts without a class lookup, which could allocate.
bool IsSharedBetweenNodes(const KFbxObject& attribute) {
    int node_count = 0;
    // Stops at the second node, since more can't change the answer. A destination counts when it
    // is the root property of a node: an attribute held by one node gives 1 and false, by two
    // nodes 2 and true.
    for (int i = 0; i < attribute.RootProperty.GetDstCount() && node_count < 2; ++i) {
        const KFbxPropertyHandle holder = attribute.RootProperty.GetDst(nullptr, i);
        if (holder.IsRoot() && holder.GetOwner() && holder.GetOwner()->IsA(BuiltInClass::KFbxNode))
            ++node_count;
    }
    return node_count >= 2;
}

// Reads the head again after each destruction instead of stepping, because destroying one object
// can take others in the list with it. It ends only because a destroyed object leaves the list.
void DestroyAll(const ObjectList& list, bool recursive) noexcept {
    while (KFbxObject* first = list.GetFirst()) {
        first->Destroy(recursive);
    }
}

// `action` may take the object that it is given out of the list.
template <class Action>
void ForEachObject(const ObjectList& list, Action action) {
    for (KFbxObject* object = list.GetFirst(); object;) {
        // The next object is fetched before the action runs, so the action may unlink its own
        // object but must not unlink the following one.
        action(std::exchange(object, list.GetNext(*object)));
    }
}

}  // namespace

struct KFbxManager::ClassTables {
    std::unordered_map<const ClassRecord*, ClassState> states;
    // Of the classes made for a file's types too, whose names it chooses.
    using FileNames = std::pair<HookString, HookString>;
    // Keyed by file type and sub-type together. AddFileNames uses try_emplace, so a pair that is
    // already present keeps its first class.
    std::map<FileNames, KFbxClassId, std::less<>, HookAllocator<std::pair<const FileNames, KFbxClassId>>>
        by_file_names;

    void AddFileNames(ClassRecord& record) {
        by_file_names.try_emplace(
            {HookString(record.registered_names.type), HookString(record.registered_names.sub_type)},
            &record);
    }
};

KFbxManager::KitUse::KitUse() {
    KitUsers& users = GetKitUsers();
    const std::lock_guard lock(users.mutex);
    // The count rises only after StartKit returns. If it throws, the count stays at 0 and the next
    // manager tries the start again; a second thread waits on the lock until the services are
    // ready.
    if (users.count == 0) StartKit();
    ++users.count;
}

KFbxManager::KitUse::~KitUse() {
    KitUsers& users = GetKitUsers();
    const std::lock_guard lock(users.mutex);
    if (--users.count == 0) StopKit();
}

void KFbxManager::SetServiceCreator(Service service, ServiceCreator creator) {
    (service == Service::kXRefManager ? xref_manager_creator : io_plugin_registry_creator) = creator;
}

KFbxManager* KFbxManager::Create() {
    try {
        // Owned destroys the manager if CreateLibraries throws, along with the libraries made so
        // far. Running out of memory becomes null here; other exceptions pass through.
        Owned<KFbxManager> manager(new KFbxManager);
        manager->CreateLibraries();
        return manager.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void KFbxManager::Destroy() noexcept {
    delete this;
}

// The kit_use_ member is declared first, so the services are running before the other members are
// built and stop after those are gone. A service whose creator was not set stays null.
KFbxManager::KFbxManager()
    : class_tables_(std::make_unique<ClassTables>()),
      xref_manager_(CreateService(xref_manager_creator)),
      io_plugin_registry_(CreateService(io_plugin_registry_creator)),
      error_(kErrorMessages) {
    // Built-in classes go in before RegisterClass can be called, so their file names win over
    // later claims to the same pair. Classes with an empty file type are skipped.
    for (ClassRecord& record : built_in_classes) {
        if (*record.registered_names.type) class_tables_->AddFileNames(record);
    }
}

KFbxManager::~KFbxManager() {
    // Every plugin is shut down before the first is deleted, so during ShutDown the others still
    // exist.
    for (auto& plugin : plugins_) {
        plugin->ShutDown();
    }
    plugins_.clear();
    if (user_libraries_) user_libraries_->Destroy();
    if (system_libraries_) system_libraries_->Destroy();
    if (root_library_) root_library_->Destroy();
    // Clears the mark that makes DestroyObjects spare an object. With no classes to keep either,
    // the call below then sets nothing aside.
    ForEachObject(objects_, [](KFbxObject* object) { object->belongs_to_manager_ = false; });
    DestroyObjects({}, true);
}

void KFbxManager::CreateLibraries() {
    root_library_ = CreateObject(BuiltInClass::KFbxLibrary, "Fbx Libraries");
    system_libraries_ = CreateObject(BuiltInClass::KFbxLibrary, "Fbx System Libraries");
    root_library_->ConnectSrcObject(system_libraries_);
    user_libraries_ = CreateObject(BuiltInClass::KFbxLibrary, "Fbx User   Libraries");
    root_library_->ConnectSrcObject(user_libraries_);
    // Marks everything registered so far, which includes whatever was made along with the
    // libraries, so that DestroyObjects spares it.
    ForEachObject(objects_, [](KFbxObject* object) { object->belongs_to_manager_ = true; });
}

KFbxObject* KFbxManager::CreateObjectFrom(KFbxClassId class_id, const char* name, const KFbxObject* source) {
    const ClassCreator creator = class_id.FindCreator();
    // Until release, the object is destroyed on the way out if a later step throws. After it, the
    // caller gets a plain pointer and the manager still lists the object.
    Owned<KFbxObject> object(creator ? creator() : nullptr);
    if (!object) return nullptr;
    object->manager_ = this;
    object->name_.SetName(name ? name : "");
    // An invalid string here means that its text could not be stored, so it is reported as
    // exhausted memory.
    if (!object->name_.GetInitialName().IsValid() || !object->GetNameString().IsValid())
        throw std::bad_alloc();
    object->Construct(source);
    object->SetRuntimeClassId(source ? source->GetRuntimeClassId() : class_id);
    // Must come before RegisterObject, which takes the presence of this link as the sign of a
    // scene and threads scenes_ through it.
    if (object->IsA(BuiltInClass::KFbxScene)) object->MakeRare().scene_link.emplace();
    RegisterObject(object.get());
    return object.release();
}

// The kind lists share one link in the object, so it can be in one of them at most and the first
// match wins. Scenes have a link of their own, which lets an object be in scenes_ and a kind list
// at once. Null means that the object is in no kind list.
ObjectList* KFbxManager::FindKindList(const KFbxObject& object) {
    static constexpr std::pair<BuiltInClass, ObjectList KFbxManager::*> kKinds[] = {
        {BuiltInClass::KFbxNode, &KFbxManager::nodes_},
        {BuiltInClass::KFbxImageConverter, &KFbxManager::image_converters_},
        {BuiltInClass::KFbxTexture, &KFbxManager::textures_},
        {BuiltInClass::KFbxCluster, &KFbxManager::clusters_},
        {BuiltInClass::KFbxDocument, &KFbxManager::documents_},
        {BuiltInClass::KFbxSurfaceMaterial, &KFbxManager::materials_},
    };
    const KFbxClassId class_id = object.GetClassId();
    for (const auto& [kind, list] : kKinds) {
        if (class_id.Is(kind)) return &(this->*list);
    }
    return nullptr;
}

// An object's links are threaded through its own manager's lists only, since that is the manager that it
// leaves when it is destroyed. Registering an object again moves it to the end of its lists.
void KFbxManager::RegisterObject(KFbxObject* object) noexcept {
    // An object that is being destroyed is refused, so no list regains a pointer to it.
    if (!object || object->manager_ != this || object->IsBeingDestroyed()) return;
    UnregisterObject(object);
    objects_.Append(*object);
    if (ObjectList* list = FindKindList(*object)) list->Append(*object);
    if (object->rare_ && object->rare_->scene_link) scenes_.Append(*object);
    object->listing_ = KFbxObject::Listing::kRegistered;
}

// The kind's list is found as it was when the object joined: its class, and whether it is a scene, never
// change while the object lives.
void KFbxManager::UnregisterObject(KFbxObject* object) noexcept {
    if (!object || object->manager_ != this) return;
    // Resetting the state in the same step makes a second call do nothing. The old state tells
    // which list holds the object, since objects_ and set_aside_ use the same link.
    switch (std::exchange(object->listing_, KFbxObject::Listing::kNone)) {
        case KFbxObject::Listing::kNone: break;
        case KFbxObject::Listing::kSetAside: set_aside_.Remove(*object); break;
        case KFbxObject::Listing::kRegistered:
            objects_.Remove(*object);
            if (ObjectList* list = FindKindList(*object)) list->Remove(*object);
            if (object->rare_ && object->rare_->scene_link) scenes_.Remove(*object);
            break;
    }
}

// Also clears a library pointer to the object, so that the accessors answer null and the
// destructor doesn't destroy it again.
void KFbxManager::ForgetObject(KFbxObject* object) noexcept {
    UnregisterObject(object);
    for (KFbxObject** library : {&root_library_, &system_libraries_, &user_libraries_}) {
        if (*library == object) *library = nullptr;
    }
}

// An object that is destroyed while it is set aside leaves that list like any other.
void KFbxManager::SetAside(KFbxObject* object) noexcept {
    // Has to come first, because set_aside_ reuses the link of objects_. It also takes the object
    // out of its kind list, out of reach of a later DestroyAll on that list.
    UnregisterObject(object);
    set_aside_.Append(*object);
    object->listing_ = KFbxObject::Listing::kSetAside;
}

void KFbxManager::DestroyObjects(std::span<const KFbxClassId> keep, bool destroy_notifications) noexcept {
    // Scenes and nodes go first and recursively, before anything is set aside, so a class in
    // `keep` can't save them or what they take along.
    DestroyAll(scenes_, true);
    DestroyAll(nodes_, true);

    ForEachObject(objects_, [this](KFbxObject* object) {
        if (object->belongs_to_manager_) SetAside(object);
    });
    DestroyAll(documents_, true);

    // Runs after the documents are gone, so only survivors are matched, by exact runtime class. A
    // class listed twice does no harm, as its objects have already left objects_.
    for (const KFbxClassId class_id : keep) {
        ForEachObject(objects_, [&](KFbxObject* object) {
            if (object->GetRuntimeClassId() == class_id) SetAside(object);
        });
    }
    DestroyAll(objects_, false);

    // The kept objects come back first, then the manager's own, each in the order that they were set aside.
    ForEachObject(set_aside_, [this](KFbxObject* object) {
        if (!object->belongs_to_manager_) RegisterObject(object);
    });
    // With libraries A, B, C and kept objects X, Y, set_aside_ holds A B C X Y. The first pass
    // moves X and Y, this one A, B and C, so objects_ ends as X Y A B C.
    ForEachObject(set_aside_, [this](KFbxObject* object) { RegisterObject(object); });
    if (destroy_notifications) ClearUserNotification();
}

bool KFbxManager::CanDestroySrcObject(const KFbxObject* owner, const KFbxObject* source, bool recursive) {
    if (!owner || !source) return false;
    // `recursive` matters only for a node under a node. An attribute goes with its node unless a
    // second node holds it, so of two nodes sharing one, the first to go leaves it and the last
    // takes it.
    if (owner->IsA(BuiltInClass::KFbxNode)) {
        if (source->IsA(BuiltInClass::KFbxNode)) return recursive;
        if (source->IsA(BuiltInClass::KFbxNodeAttribute)) return !IsSharedBetweenNodes(*source);
        return source->IsA(BuiltInClass::KFbxConstraint) || source->IsA(BuiltInClass::KFbxDeformer);
    }
    if (owner->IsA(BuiltInClass::KFbxGeometry)) {
        return source->IsA(BuiltInClass::KFbxDeformer) || source->IsA(BuiltInClass::KFbxGeometryWeightedMap);
    }
    if (owner->IsA(BuiltInClass::KFbxSkin)) return source->IsA(BuiltInClass::KFbxCluster);
    // A scene takes any source along; an owner that matched none of the cases takes nothing.
    return owner->IsA(BuiltInClass::KFbxScene);
}

KFbxManager::ClassState& KFbxManager::GetClassState(KFbxClassId class_id) {
    // The first request for a class inserts an empty state, which can allocate. References stay
    // valid when more classes are added, because the map doesn't move its elements.
    return class_tables_->states[class_id.GetRecord()];
}

KFbxClassId KFbxManager::RegisterClass(const char* name, KFbxClassId parent, ClassCreator creator,
                                       const char* file_type, const char* file_sub_type) {
    const KFbxClassId class_id = class_registry::Register(name, parent, creator, {file_type, file_sub_type});
    if (file_type) class_tables_->AddFileNames(*class_id.GetRecord());
    return class_id;
}

KFbxClassId KFbxManager::FindClass(const char* name) const {
    return class_registry::Find(name);
}

KFbxClassId KFbxManager::FindClassByFbxTypeNames(const char* file_type, const char* file_sub_type) const {
    const auto& classes = class_tables_->by_file_names;
    // Null is looked up as an empty name. Both names must match; a known type with an unknown
    // sub-type gives the null id.
    const auto found = classes.find(
        {HookString(file_type ? file_type : ""), HookString(file_sub_type ? file_sub_type : "")});
    return found != classes.end() ? found->second : KFbxClassId();
}

KFbxClassId KFbxManager::GetNextClass(KFbxClassId previous) const {
    return class_registry::GetNext(previous);
}

KFbxTypeHandle KFbxManager::RegisterDataType(const char* name, KFbxValueKind kind) {
    return data_type_table::RegisterDataType(name, kind);
}

KFbxTypeHandle KFbxManager::FindDataTypeByName(const char* name) const {
    return data_type_table::FindDataTypeByName(name);
}

int KFbxManager::GetDataTypeCount() const {
    return data_type_table::GetDataTypeCount();
}

KFbxTypeHandle KFbxManager::GetDataType(int index) const {
    return data_type_table::GetDataType(index);
}

KFbxMessageEmitter* KFbxManager::GetMessageEmitter() {
    // After a failed allocation the pointer stays null, so the next call tries again.
    if (!message_emitter_) message_emitter_.reset(NoteIfNull(new (std::nothrow) KFbxMessageEmitter));
    return message_emitter_.get();
}

void KFbxManager::SetUserNotification(std::unique_ptr<KFbxNotificationList> notifications) {
    // The old list is ended and destroyed before the new one is in place. Passing null just clears
    // it.
    ClearUserNotification();
    notifications_ = std::move(notifications);
}

void KFbxManager::ClearUserNotification() noexcept {
    if (notifications_) notifications_->End();
    notifications_.reset();
}

void KFbxManager::AddPlugin(std::unique_ptr<KFbxPlugin> plugin) {
    if (plugin) plugins_.push_back(std::move(plugin));
}

bool KFbxManager::BroadcastEvent(const kfbxevents::KFbxEventBase& event) {
    // Plugins receive the event in order of addition. A handler must not add a plugin to this
    // manager, since growing the vector would invalidate the loop.
    for (const auto& plugin : plugins_) {
        plugin->Emit(event);
    }
    return true;
}

void KFbxManager::AddLocalization(KFbxLocalizationProvider* provider) {
    if (provider) localizations_.push_back(provider);
}

void KFbxManager::RemoveLocalization(KFbxLocalizationProvider* provider) noexcept {
    // Removes every entry for the provider, even if it was added twice. As the list holds plain
    // pointers, a provider must be removed before it is destroyed if Localize may still be called.
    std::erase(localizations_, provider);
}

const char* KFbxManager::Localize(const char* key, const char* default_text) const {
    for (KFbxLocalizationProvider* provider : localizations_) {
        // Only null counts as no translation, so an empty text is returned as found. A null key
        // skips the providers and gives the default. With no translation, Localize("Cancel")
        // returns the caller's own "Cancel" pointer.
        if (const char* translation = key ? provider->FindTranslation(key) : nullptr) return translation;
    }
    return default_text ? default_text : key;
}

}  // namespace zntkit
