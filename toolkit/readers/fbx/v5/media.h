// The images that textures, cameras and lights refer to by name.
#pragma once

#include <functional>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// Calls `visit` inside the block of each clip in the "Media" section of a legacy file.
void ForEachClip(KFbx& file, const std::function<void(const KString& name)>& visit);

// Extracts the clips, and hands their files to the scene's objects that name them.
void ReadMediaSection(fbx::ReadContext& context);

// Gives each camera the textures that have the name of its background texture.
void ConnectBackgroundTextures(fbx::ReadContext& context);

// The "GoboManager" block: the images that lights project.
void ReadGobos(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
