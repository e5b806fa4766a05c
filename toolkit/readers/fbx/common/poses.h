// Poses and constraints.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxConstraint;
}

namespace zntkit::fbx {

// For the type "BindPose" or "RestPose", a new pose with the entries of the current block; else null.
KFbxPose* ReadPose(ReadContext& context, std::string_view type, const char* name);

// False, with nothing read, when the options don't ask for constraints.
bool ReadConstraint(ReadContext& context, KFbxConstraint& constraint);

// Reads the current block, a scene in the layout of files before version 6, as the scene of a character pose:
// the nodes and little else.
bool ReadNestedScene(ReadContext& context, KFbxScene& scene);
// The same for the "PoseScene" field, with the older property model. False when it is absent.
bool ReadPoseScene(ReadContext& context, KFbxScene& scene);

}  // namespace zntkit::fbx
