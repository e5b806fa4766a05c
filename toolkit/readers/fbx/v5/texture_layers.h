// How a legacy geometry uses the textures that are nested in its model.
#pragma once

#include <span>

#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx5 {

// In the order of their fields, which is how the file numbers them.
using ModelTextures = std::span<KFbxTexture* const>;

// Appends a layer for each "GeometryLayer". Without any, a mesh gets all the textures in layer 0.
void ReadGeometryLayers(fbx::ReadContext& context, KFbxGeometry& geometry, ModelTextures textures);

// The texture indices and the UVs of layer 0, which stand directly in the model's block.
void ReadFirstTextureLayer(fbx::ReadContext& context, KFbxMesh& mesh, ModelTextures textures);

// The oldest meshes with several texture layers index the model's textures rather than the layer's.
void CompleteTextureLayers(KFbxMesh& mesh, ModelTextures textures);

}  // namespace zntkit::fbx5
