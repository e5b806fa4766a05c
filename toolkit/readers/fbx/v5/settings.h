#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The light, camera and time settings at the top level of a legacy file.
void ReadGlobalSettings(fbx::ReadContext& context);

// As fbx::ConvertCameraName, but these files don't count the bottom view among the producer cameras.
KString FixProducerCameraName(TextView name);

}  // namespace zntkit::fbx5
