#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// Writes the files of "Embedding" into the media folder, and gives their names to the properties that use
// them. A name that leads anywhere else is not written. Failures are recorded, but don't fail the read.
void ReadEmbedding(fbx::ReadContext& context);

}  // namespace zntkit::fbx7
