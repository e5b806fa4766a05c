#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// The "Properties70" block and the "ObjectFlags" of the current object. Always true: an entry that can't be
// read is left out.
bool ReadObjectProperties(fbx::ReadContext& context, KFbxObject& object);

// A size below zero is refused, and the property keeps its value.
std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context);

}  // namespace zntkit::fbx7
