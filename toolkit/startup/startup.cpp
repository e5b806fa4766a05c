/*
 * Connects managers to the rest of the toolkit by registering classes and installing three
 * functions. Nothing is created during registration: the functions build a manager's services or
 * look up a library's file when they are called.
 */
#include "toolkit/startup/startup.h"

#include "toolkit/io/import/plugin_registry.h"
#include "toolkit/io/import/registration.h"
#include "toolkit/io/import/xref_manager.h"
#include "toolkit/scene/document/library.h"
#include "toolkit/startup/formats.h"

namespace zntkit {
namespace {

std::unique_ptr<ManagerService> CreateXRefManager() {
    return std::make_unique<KFbxXRefManager>();
}

std::unique_ptr<ManagerService> CreatePluginRegistry() {
    auto registry = std::make_unique<KFbxIOPluginRegistry>();
    // The registry is filled before it is handed over, so its receiver gets it with the built-in
    // formats listed.
    RegisterInternalPlugins(*registry);
    return registry;
}

bool FindLibraryFile(const KFbxLibrary& library, TextView prefix, TextView extension, KString& path) {
    // The library must belong to a manager. If that manager has no reference manager, the answer
    // is false.
    const KFbxXRefManager* references = library.GetManager()->GetXRefManager();
    return references && references->GetFirstMatchingUrl(prefix, extension, &library, path);
}

}  // namespace

// Every step stores the same pointer atomically each time, so racing calls need no lock.
void RegisterToolkit() {
    RegisterImportClasses();
    KFbxManager::SetServiceCreator(KFbxManager::Service::kXRefManager, CreateXRefManager);
    KFbxManager::SetServiceCreator(KFbxManager::Service::kIOPluginRegistry, CreatePluginRegistry);
    KFbxLibrary::SetFileFinder(FindLibraryFile);
}

}  // namespace zntkit
