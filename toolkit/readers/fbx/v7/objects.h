#pragma once

#include <vector>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx7 {

// In a scene, wherever an id is expected.
inline constexpr std::int64_t kRootNodeId = 0;

// Reads the "Objects" of the given types into their documents and into the context's map. Fails as
// fbx::ReadSection.
bool ReadObjects(fbx::ReadContext& context, std::vector<KString> object_types);

}  // namespace zntkit::fbx7
