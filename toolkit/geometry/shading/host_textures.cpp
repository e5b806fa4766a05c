/*
 * Finds the material property that belongs to a texture channel and makes the texture a source of
 * it, unless it is one already.
 */
#include "toolkit/geometry/shading/host_textures.h"

#include <algorithm>

#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit {

void ConnectTextureForHosts(const KFbxSurfaceMaterial& material, const KFbxTexture* texture,
                            KFbxLayerElementKind channel) {
    // For example, kBumpTextures leads to "Bump"; a kind that is not in the table ends the call
    // below.
    const auto property = std::ranges::find(KFbxMaterialChannelNames, channel, &MaterialChannel::channel);
    if (!texture || property == KFbxMaterialChannelNames.end()) return;
    const KFbxPropertyHandle target = material.RootProperty.FindChild(property->property_name);
    if (!target.IsConnectedSrcObject(texture)) target.ConnectSrcObject(texture);
}

}  // namespace zntkit
