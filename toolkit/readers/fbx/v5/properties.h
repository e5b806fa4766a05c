#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The "Properties" block, whose fields are named after the properties that the object, or its node attribute,
// has already. Always true.
bool ReadProperties(fbx::ReadContext& context, KFbxObject& object);

// The "UserProperty" fields of a legacy file.
void ReadUserProperties(fbx::ReadContext& context, KFbxObject& object);

}  // namespace zntkit::fbx5
