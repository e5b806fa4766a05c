#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// The "Layer" fields, and the "LayerElement..." fields that they name. Each further layer that names the same
// element gets a copy.
void ReadLayerElements(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
