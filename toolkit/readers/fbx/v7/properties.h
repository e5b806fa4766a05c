#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// The "Properties70" block and the "ObjectFlags" of the current object. Always true: an entry that can't be
// read is left out.
bool ReadObjectProperties(fbx::ReadContext& context, KFbxObject& object);

}  // namespace zntkit::fbx7
