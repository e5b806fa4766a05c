#pragma once

#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/v6/models.h"

namespace zntkit::fbx6 {

// The "Objects" of the given types. False when the section doesn't parse.
bool ReadObjects(fbx::ReadContext& context, std::span<const KString> object_types,
                 CameraPlacement& last_camera);

}  // namespace zntkit::fbx6
