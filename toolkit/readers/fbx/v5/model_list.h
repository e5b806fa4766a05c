#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The top-level "Model" fields of a legacy file. Enters each node under its short name, builds the scene's
// tree, and gives clusters and targets the nodes that they name.
void ReadModelList(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
