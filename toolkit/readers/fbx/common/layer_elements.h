#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// The "Layer" fields, and the "LayerElement..." fields that they name. Each further layer that names the same
// element gets a copy, which counts against the file's allowance for copies.
void ReadLayerElements(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
