#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The block of a model: the node's own fields, its attribute and the defaults of its channels. The fields
// that name other models are left to ReadModelList.
void ReadModel(fbx::ReadContext& context, KFbxNode& node);

// Legacy files know a model by its short name and later ones by its full name, but either may spell it both
// ways.
KFbxNode* FindModel(const fbx::ReadContext& context, std::string_view name);

}  // namespace zntkit::fbx5
