/*
 * Fills the scene's light, renderer, camera and time settings from the top level of a legacy file.
 * The camera settings go back to their defaults before the file's values are read, so a producer
 * camera that the file leaves out holds defaults. Camera names pass through a conversion that take
 * reading uses too.
 */
#include "toolkit/readers/fbx/v5/settings.h"

#include "toolkit/readers/fbx/common/nodes.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/camera.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx5 {
namespace {

void ReadProducerCameras(KFbx& file, const KFbxSceneCameraSettings& settings) {
    const FieldBlock section{file, "Settings"};
    if (!section) return;
    while (const FieldScope field{file, "Camera"}) {
        const std::optional<ProducerCamera> which =
            FindProducerCamera(FixProducerCameraName(fbx::ReadName(file)));
        KFbxCamera* const camera = which ? settings.GetProducerCamera(*which) : nullptr;
        const BlockScope block{file};
        // A name that matches no producer camera, or a field without a block, is passed over, and
        // the loop goes on with the next camera.
        if (!camera || !block) continue;
        fbx::ReadCameraAttribute(file, *camera);
        ReadLegacyCameraFields(file, *camera);
    }
}

}  // namespace

void ReadGlobalSettings(fbx::ReadContext& context) {
    KFbxSceneCameraSettings& camera_settings = context.scene->GetCameraSettings();
    fbx::ReadLightSettings(context);
    camera_settings.RestoreDefaultSettings();
    fbx::ReadRendererSetting(context);
    ReadProducerCameras(context.file, camera_settings);
    // The time settings share their block with the cameras.
    context.file.FieldListRewind();
    fbx::ReadTimeSettings(context);
}

// The bottom view keeps its name, so it doesn't turn into the name of a producer camera.
KString FixProducerCameraName(TextView name) {
    return std::string_view(name) == "Model::Producer Bottom" ? KString(name) : fbx::ConvertCameraName(name);
}

}  // namespace zntkit::fbx5
