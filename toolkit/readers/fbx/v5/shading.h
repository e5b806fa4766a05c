#pragma once

#include <vector>

#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// The block of a material object, in files from 5.8 on.
void ReadMaterial(fbx::ReadContext& context, KFbxSurfacePhong& material);

// The "Material" and "Texture" fields of a legacy model, when the options ask for them. The materials go to
// the geometry's node.
void ReadModelMaterials(fbx::ReadContext& context, KFbxGeometry& geometry);
std::vector<KFbxTexture*> ReadModelTextures(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
