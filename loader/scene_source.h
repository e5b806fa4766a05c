#pragma once

#include <cstdint>
#include <string>

#include "toolkit/object/manager.h"

namespace zntkit {
class KFbxImporter;
class KFbxScene;
}  // namespace zntkit

namespace zntkit::loader {

// One loader's share of the toolkit: its manager, and the scene on its way out of a file. Each operation
// holds KitLock, the process-wide lock under which loaders take turns at changing the toolkit.
class SceneSource {
public:
    // Without memory for a manager, nothing opens.
    SceneSource() noexcept;
    ~SceneSource();

    bool HasManager() const { return manager_ != nullptr; }

    // Opens the file that the path names, in the reader that its extension chooses.
    bool Open(const std::string& path);
    // A failed import leaves no scene.
    void Import();
    void Prepare();
    // Destroys the scene and whatever is still reading into it.
    void Discard() noexcept;

    KFbxScene* GetScene() const { return scene_.get(); }
    // Of the file that was opened.
    std::uint64_t GetFileSize() const { return file_bytes_; }

private:
    Owned<KFbxManager> manager_;
    Owned<KFbxImporter> importer_;
    Owned<KFbxScene> scene_;
    std::uint64_t file_bytes_ = 0;
};

}  // namespace zntkit::loader
