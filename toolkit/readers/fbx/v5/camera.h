#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The fields that cameras have in legacy files only. In a model's block, "Version" and "Type" are the second
// fields of those names.
void ReadLegacyCameraFields(KFbx& file, KFbxCamera& camera);

}  // namespace zntkit::fbx5
