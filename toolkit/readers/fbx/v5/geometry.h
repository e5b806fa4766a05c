// The geometry in a model's block, in either generation. It must be attached to its node already.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

void ReadMesh(fbx::ReadContext& context, KFbxMesh& mesh);
void ReadNurb(fbx::ReadContext& context, KFbxNurb& nurb);
void ReadPatch(fbx::ReadContext& context, KFbxPatch& patch);

}  // namespace zntkit::fbx5
