#pragma once

#include <memory>
#include <span>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/lasting.h"
#include "toolkit/object/object.h"
#include "toolkit/object/property/data_type.h"

namespace zntkit {

class KFbxCluster;
class KFbxIOPluginRegistry;
class KFbxImageConverter;
class KFbxLibrary;
class KFbxLocalizationProvider;
class KFbxMessageEmitter;
class KFbxNode;
class KFbxNotificationList;
class KFbxSurfaceMaterial;
class KFbxTexture;
class KFbxXRefManager;

// Base of the parts of a manager that a higher layer defines.
class ManagerService {
public:
    virtual ~ManagerService() = default;
};

// An extension of a manager, whose handlers receive the events that the manager broadcasts.
class KFbxPlugin : public kfbxevents::KFbxEmitter {
public:
    virtual ~KFbxPlugin() = default;
    virtual void ShutDown() noexcept = 0;
};

// Creates objects, and destroys those that are left when it goes. Any thread may create or destroy a manager
// at any time; each manager, with its objects, is used by one thread at a time.
//
// Accessors of classes from higher layers are templates that need the class only where they are called. They
// answer null for an index out of range, and when the layer was not registered before the manager was
// created.
class KFbxManager final {
public:
    enum class Service { kXRefManager, kIOPluginRegistry };
    using ServiceCreator = std::unique_ptr<ManagerService> (*)();

    // For managers created from now on. Any thread may call it, any number of times.
    static void SetServiceCreator(Service service, ServiceCreator creator);

    // Null when memory is exhausted.
    static KFbxManager* Create();
    void Destroy() noexcept;

    // Objects

    // A class without a creator is built by its nearest ancestor's and carries the id as its runtime class.
    // Null for the null id.
    KFbxObject* CreateObject(KFbxClassId class_id, const char* name) {
        return CreateObjectFrom(class_id, name, nullptr);
    }
    // The object takes the source's runtime class, and reads its property values until they are set.
    KFbxObject* CreateObjectFrom(KFbxClassId class_id, const char* name, const KFbxObject* source);
    void RegisterObject(KFbxObject* object) noexcept;
    void UnregisterObject(KFbxObject* object) noexcept;
    // Spares the three libraries, and objects whose runtime class is exactly one of `keep`, unless they are
    // nodes or documents or go with one.
    void DestroyObjects(std::span<const KFbxClassId> keep = {}, bool destroy_notifications = false) noexcept;
    // Whether destroying `owner` takes its source along.
    static bool CanDestroySrcObject(const KFbxObject* owner, const KFbxObject* source, bool recursive);

    // Lists, in order of creation

    int GetObjectCount() const { return objects_.GetCount(); }
    int GetNodeCount() const { return nodes_.GetCount(); }
    int GetSceneCount() const { return scenes_.GetCount(); }
    int GetDocumentCount() const { return documents_.GetCount(); }
    int GetTextureCount() const { return textures_.GetCount(); }
    int GetMaterialCount() const { return materials_.GetCount(); }
    int GetClusterCount() const { return clusters_.GetCount(); }
    int GetImageConverterCount() const { return image_converters_.GetCount(); }

    KFbxObject* GetObjectAt(int index) const { return objects_.GetAt(index); }
    template <class T = KFbxNode>
    T* GetNode(int index) const {
        return KFbxObjectCast<T>(nodes_.GetAt(index));
    }
    template <class T = KFbxScene>
    T* GetScene(int index) const {
        return KFbxObjectCast<T>(scenes_.GetAt(index));
    }
    template <class T = KFbxDocument>
    T* GetDocument(int index) const {
        return KFbxObjectCast<T>(documents_.GetAt(index));
    }
    template <class T = KFbxTexture>
    T* GetTexture(int index) const {
        return KFbxObjectCast<T>(textures_.GetAt(index));
    }
    template <class T = KFbxSurfaceMaterial>
    T* GetMaterial(int index) const {
        return KFbxObjectCast<T>(materials_.GetAt(index));
    }
    template <class T = KFbxCluster>
    T* GetCluster(int index) const {
        return KFbxObjectCast<T>(clusters_.GetAt(index));
    }
    template <class T = KFbxImageConverter>
    T* GetImageConverter(int index) const {
        return KFbxObjectCast<T>(image_converters_.GetAt(index));
    }

    // Libraries and services

    template <class T = KFbxLibrary>
    T* GetRootLibrary() const {
        return KFbxObjectCast<T>(root_library_);
    }
    template <class T = KFbxLibrary>
    T* GetSystemLibraries() const {
        return KFbxObjectCast<T>(system_libraries_);
    }
    template <class T = KFbxLibrary>
    T* GetUserLibraries() const {
        return KFbxObjectCast<T>(user_libraries_);
    }
    template <class T = KFbxXRefManager>
    T* GetXRefManager() const {
        return dynamic_cast<T*>(xref_manager_.get());
    }
    template <class T = KFbxIOPluginRegistry>
    T* GetIOPluginRegistry() const {
        return dynamic_cast<T*>(io_plugin_registry_.get());
    }

    // Classes. Names are process-wide; file type names are per manager, each starting with the built-in ones.

    // A name, or a pair of file names, that is taken stays with its first class; the new id is good all the
    // same.
    KFbxClassId RegisterClass(const char* name, KFbxClassId parent, ClassCreator creator = nullptr,
                              const char* file_type = nullptr, const char* file_sub_type = nullptr);
    KFbxClassId FindClass(const char* name) const;
    KFbxClassId FindClassByFbxTypeNames(const char* file_type, const char* file_sub_type) const;
    // In byte order of the names, from the null id to the null id; null after a class that isn't registered.
    KFbxClassId GetNextClass(KFbxClassId previous) const;

    // Data types, process-wide

    KFbxTypeHandle RegisterDataType(const char* name, KFbxValueKind kind);
    KFbxTypeHandle FindDataTypeByName(const char* name) const;
    int GetDataTypeCount() const;
    KFbxTypeHandle GetDataType(int index) const;

    // Messages and events

    // Made on first use; null when memory is exhausted.
    KFbxMessageEmitter* GetMessageEmitter();
    KFbxNotificationList* GetUserNotification() const { return notifications_.get(); }
    void SetUserNotification(std::unique_ptr<KFbxNotificationList> notifications);
    // Ends and destroys the list.
    void ClearUserNotification() noexcept;
    void AddPlugin(std::unique_ptr<KFbxPlugin> plugin);
    bool BroadcastEvent(const kfbxevents::KFbxEventBase& event);
    KError& GetError() { return error_; }
    // Holds what a read leaves that must last as long as the objects it made, such as a folder of extracted
    // media, until the manager goes.
    void KeepUntilDestroyed(std::shared_ptr<const void> resource) {
        if (resource) kept_.push_back(std::move(resource));
    }

    // Localisation. Providers are not owned, and are asked in order of addition.

    void AddLocalization(KFbxLocalizationProvider* provider);
    void RemoveLocalization(KFbxLocalizationProvider* provider) noexcept;
    // The first translation; else the default, or the key when that is null.
    const char* Localize(const char* key, const char* default_text = nullptr) const;

private:
    friend class KFbxClassId;
    friend class KFbxObject;

    struct ClassTables;

    // A manager's share in the process-wide services: the first starts them, the last stops them, and the
    // tables that hold them last while any does.
    struct KitUse {
        KitUse();
        KitUse(const KitUse&) = delete;
        ~KitUse();

        LibraryUse library_use;
    };

    struct ClassState {
        KFbxPropertyHandle class_template;
        int instance_count = 0;
    };

    // How far KFbxObject::SetDocument has recursed, and the work that it puts off beyond its limit.
    struct DocumentSpread {
        int depth = 0;
        std::vector<std::pair<KFbxObject*, KFbxObject*>>* deferred = nullptr;
    };

    KFbxManager();
    ~KFbxManager();

    void CreateLibraries();
    ObjectList* FindKindList(const KFbxObject& object);
    void ForgetObject(KFbxObject* object) noexcept;
    // Takes the object out of the manager's lists until it is registered again.
    void SetAside(KFbxObject* object) noexcept;
    // The links that the manager's lists use.
    static ObjectLink& AllObjectsLink(KFbxObject& object) { return object.all_objects_link_; }
    static ObjectLink& KindLink(KFbxObject& object) { return object.kind_link_; }
    static ObjectLink& SceneLink(KFbxObject& object) { return *object.rare_->scene_link; }
    ClassState& GetClassState(KFbxClassId class_id);

    KitUse kit_use_;
    std::vector<std::shared_ptr<const void>> kept_;  // goes after the objects
    std::unique_ptr<ClassTables> class_tables_;
    std::unique_ptr<KFbxMessageEmitter> message_emitter_;
    std::unique_ptr<ManagerService> xref_manager_;
    std::unique_ptr<ManagerService> io_plugin_registry_;
    std::unique_ptr<KFbxNotificationList> notifications_;
    std::vector<std::unique_ptr<KFbxPlugin>> plugins_;
    std::vector<KFbxLocalizationProvider*> localizations_;
    ObjectList objects_{AllObjectsLink};
    ObjectList image_converters_{KindLink};
    ObjectList nodes_{KindLink};
    ObjectList textures_{KindLink};
    ObjectList clusters_{KindLink};
    ObjectList scenes_{SceneLink};
    ObjectList documents_{KindLink};
    ObjectList materials_{KindLink};
    ObjectList set_aside_{AllObjectsLink};  // what DestroyObjects spares, while it runs
    KFbxObject* root_library_ = nullptr;
    KFbxObject* system_libraries_ = nullptr;
    KFbxObject* user_libraries_ = nullptr;
    DocumentSpread document_spread_;
    KError error_;
};

struct Destroyer {
    void operator()(KFbxManager* manager) const noexcept { manager->Destroy(); }
    void operator()(KFbxPlug* object) const noexcept { object->Destroy(); }
};

// Holds a manager or an object, and destroys it on the way out of the scope.
template <class T>
using Owned = std::unique_ptr<T, Destroyer>;

}  // namespace zntkit
