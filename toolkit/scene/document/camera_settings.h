#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/core/error.h"
#include "toolkit/core/string.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {

class KFbxCamera;
class KFbxCameraSwitcher;
class KFbxNodeAttribute;
class KFbxScene;

inline constexpr char kCameraSwitcherName[] = "Camera Switcher";

// The fixed viewing cameras of an editor, which files know by name.
enum class ProducerCamera { kPerspective, kTop, kBottom, kFront, kBack, kRight, kLeft };

// The camera of a name such as "Producer Top".
std::optional<ProducerCamera> FindProducerCamera(TextView name);

// Which camera a scene is seen through, its producer cameras and its camera switcher. The kit makes no
// producer cameras, so their slots stay empty.
class KFbxSceneCameraSettings {
public:
    enum class Error { kNullParameter, kUnknownCameraName };

    explicit KFbxSceneCameraSettings(KFbxScene& scene);
    KFbxSceneCameraSettings(const KFbxSceneCameraSettings&) = delete;
    // The switcher is not copied.
    KFbxSceneCameraSettings& operator=(const KFbxSceneCameraSettings& other);
    ~KFbxSceneCameraSettings() { DestroyProducerCameras(); }

    // False, with an error, unless the name is a producer camera's, the switcher's or that of a node of the
    // scene.
    bool SetDefaultCamera(const char* name);
    // Empty in a new scene.
    const char* GetDefaultCamera() const { return default_camera_.CStr(); }
    void SetDefaultViewingMode(std::uint32_t mode) { default_viewing_mode_ = mode; }
    std::uint32_t GetDefaultViewingMode() const { return default_viewing_mode_; }

    KFbxCamera* GetProducerCamera(ProducerCamera which) const;
    KFbxCamera* GetCameraProducerPerspective() const {
        return GetProducerCamera(ProducerCamera::kPerspective);
    }
    KFbxCamera* GetCameraProducerTop() const { return GetProducerCamera(ProducerCamera::kTop); }
    KFbxCamera* GetCameraProducerBottom() const { return GetProducerCamera(ProducerCamera::kBottom); }
    KFbxCamera* GetCameraProducerFront() const { return GetProducerCamera(ProducerCamera::kFront); }
    KFbxCamera* GetCameraProducerBack() const { return GetProducerCamera(ProducerCamera::kBack); }
    KFbxCamera* GetCameraProducerRight() const { return GetProducerCamera(ProducerCamera::kRight); }
    KFbxCamera* GetCameraProducerLeft() const { return GetProducerCamera(ProducerCamera::kLeft); }
    // Copies the camera's values into the producer camera of that name; false when there is none.
    bool CopyProducerCamera(TextView name, const KFbxCamera* camera);

    KFbxCameraSwitcher* GetCameraSwitcher() const;
    // Destroys the node of the previous switcher, unless that is the root or carries the new one.
    void SetCameraSwitcher(KFbxCameraSwitcher* switcher);

    // Destroys the nodes of the producer cameras and of the switcher; never the root.
    void DestroyProducerCameras();
    // Leaves the switcher alone.
    void RestoreDefaultSettings();
    KError& GetError() { return error_; }

private:
    static constexpr int kProducerCameraCount = 7;

    void DestroyNodeOf(const KFbxNodeAttribute* attribute) const;

    KFbxScene& scene_;
    KString default_camera_;
    std::uint32_t default_viewing_mode_ = 0;
    std::array<WeakObject<KFbxCamera>, kProducerCameraCount> producer_cameras_;
    WeakObject<KFbxCameraSwitcher> switcher_;
    KError error_;
};

}  // namespace zntkit
