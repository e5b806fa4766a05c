/*
 * Takes a scene from a file to a prepared state for one loader, in the order Open, Import,
 * Prepare. Open creates the importer and an empty scene, Import fills the scene and drops the
 * importer, and Prepare works on whatever scene is left. KitLock is shared by all instances.
 */
#include "loader/scene_source.h"

#include <new>

#include "loader/scene_preparation.h"
#include "platform/file_system.h"
#include "platform/model_file.h"
#include "toolkit/core/critical_section.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/plugin_registry.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/startup/startup.h"

namespace zntkit::loader {
namespace {

Lasting<KCriticalSection> KitLock;

}  // namespace

SceneSource::SceneSource() noexcept {
    const ScopedLock lock{*KitLock};
    try {
        const ExhaustionWatch watch;
        RegisterToolkit();
        Owned<KFbxManager> manager{KFbxManager::Create()};
        watch.Check();
        // Reached only if the check didn't throw, so a failed start leaves manager_ null, which
        // HasManager reports.
        manager_ = std::move(manager);
    } catch (const std::bad_alloc&) {
        // The first load step reports it.
    }
}

SceneSource::~SceneSource() {
    const ScopedLock lock{*KitLock};
    // Discard takes KitLock again while it is held here, as it does from Import, so the lock must
    // be one that its own thread can re-enter.
    Discard();
    // Goes last, because the importer and scene were created from this manager.
    manager_.reset();
}

bool SceneSource::Open(const std::string& path) {
    const ScopedLock lock{*KitLock};
    const platform::ModelFile model = platform::FindModelFile(path);
    Owned<KFbxImporter> importer{KFbxImporter::Create(manager_.get(), "")};
    importer->SetFileFormat(
        manager_->GetIOPluginRegistry()->FindReaderIDByExtension(platform::ExtensionOf(model.format)));
    // Failure leaves the members untouched; the local importer is destroyed on return.
    if (!importer->Initialize(model.path)) return false;
    file_bytes_ = platform::GetStatus(platform::FindReadFile(model)).value_or(platform::FileStatus{}).size;
    scene_.reset(KFbxScene::Create(manager_.get(), ""));
    importer_ = std::move(importer);
    return true;
}

void SceneSource::Import() {
    const ScopedLock lock{*KitLock};
    if (!importer_->Import(scene_.get())) Discard();
    importer_.reset();
}

void SceneSource::Prepare() {
    if (!scene_) return;
    {
        // The lock ends with this block, so opening cache files below doesn't hold up other
        // loaders.
        const ScopedLock lock{*KitLock};
        TriangulateSceneSurfaces(*scene_);
    }
    PrepareVertexCaches(*scene_);
}

void SceneSource::Discard() noexcept {
    const ScopedLock lock{*KitLock};
    importer_.reset();
    scene_.reset();
}

}  // namespace zntkit::loader
