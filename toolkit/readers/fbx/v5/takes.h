// Animation. An object's channels are taken over as the file names and nests them.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The "Channel" fields of a model's own block, which hold its values without animation.
void ReadDefaultChannels(fbx::ReadContext& context, KFbxNode& node);

// As fbx::ReadTakes.
bool ReadTakes(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
