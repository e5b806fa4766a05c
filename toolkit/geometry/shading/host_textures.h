#pragma once

#include "toolkit/geometry/layers/element_kind.h"

namespace zntkit {

class KFbxSurfaceMaterial;
class KFbxTexture;

// Hosts receive a material's textures from the sources of its "DiffuseColor" and "TransparentColor" alone,
// the first of each, never from a mesh's texture layers. So a reader whose format ties textures to faces,
// maps or effects also connects each one to the material property of its channel, in the order that hosts
// should meet them. Nothing for a null texture, nor for one that the property has already.
void ConnectTextureForHosts(const KFbxSurfaceMaterial& material, const KFbxTexture* texture,
                            KFbxLayerElementKind channel = KFbxLayerElementKind::kDiffuseTextures);

}  // namespace zntkit
