#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// "Documents": the first stands for the document that is being read, and the others are created. Each enters
// the context's map with its root node. False when the section counts none, or one can't be made.
bool ReadDocuments(fbx::ReadContext& context);

}  // namespace zntkit::fbx7
