#pragma once

#include <span>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The "Objects" block of files from 5.8 on. Fails as fbx::ReadSection.
bool ReadObjects(fbx::ReadContext& context, std::span<const KString> object_types);

// The poses and the document information in the "SceneGenericPersistence" block.
void ReadSceneGenericPersistence(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
