// The settings of the context's scene, and its camera switcher. Without a scene, only the last three may be
// called.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// These two first restore the defaults. "AmbientRenderSettings", "FogOptions" and "ShadowPlanes"; "Settings".
void ReadLightSettings(ReadContext& context);
void ReadTimeSettings(ReadContext& context);
// "RendererSetting".
void ReadRendererSetting(ReadContext& context);
// All three from the "Version5" block, when the options ask for global settings.
void ReadSceneSettings(ReadContext& context);

// The "Switcher" block, into the switcher that the scene has already.
void ReadSwitcherSection(ReadContext& context);
// Offers the models' cameras as producer cameras, and makes the switcher whose node sorts last the scene's.
// The nodes of the other switchers are destroyed.
void AdoptCamerasAndSwitcher(ReadContext& context);

// Turns the animated camera indices from positions in the switcher's list of names into positions among the
// scene's cameras.
void ResolveCameraSwitcherIndexes(KFbxScene& scene);
// "CameraId" and "CameraIndexName".
void ReadCameraSwitcherIndexes(KFbx& file, KFbxCameraSwitcher& switcher);
// Takes "Model::" off the name of a producer camera or of the switcher.
KString ConvertCameraName(TextView name);

}  // namespace zntkit::fbx
