// Old files repeat a material or a texture for each model that uses it. These keep the first of each kind,
// hand it the users of the others, and destroy those.
#pragma once

#include "toolkit/core/memory.h"

namespace zntkit {
class KFbxScene;
}

namespace zntkit::fbx5 {

// The first object of each fingerprint: the bytes of the values that equivalent objects share, which start
// with texts of the file.
template <class Object>
using ByFingerprint = HookMap<HookString, Object*>;

void MergeDuplicateTextures(KFbxScene& scene);

// Materials with different textures are no duplicates. Every polygon keeps its look.
void MergeDuplicateMaterials(KFbxScene& scene);

}  // namespace zntkit::fbx5
