#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// The "LayerElement..." fields, and the "Layer" fields that place them. An element that no layer names is
// dropped; each further layer that names the same one gets a copy.
void ReadLayerElements(ReadContext& context, KFbxGeometry& geometry);

}  // namespace zntkit::fbx
