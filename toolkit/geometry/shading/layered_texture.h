#pragma once

#include <optional>
#include <span>
#include <vector>

#include "toolkit/geometry/shading/texture.h"

namespace zntkit {

// A texture made of its source textures, each with a blend mode. The list of modes follows the textures as
// they are connected and disconnected from this side; a new layer is translucent.
class KFbxLayeredTexture : public KFbxTexture {
    ZNT_OBJECT(KFbxLayeredTexture)

    // Only instances can be made.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // The very same textures in the same order, with equal blend modes.
    bool IsEquivalent(const KFbxLayeredTexture& other) const;

    // Nothing, and false, for an index outside the list; also false for a negative mode.
    std::optional<BlendMode> GetTextureBlendMode(int index) const;
    bool SetTextureBlendMode(int index, BlendMode mode);
    std::span<const BlendMode> GetBlendModes() const { return blend_modes_; }
    // For readers, which learn the modes before the textures are connected.
    void SetBlendModes(std::span<const BlendMode> modes) { blend_modes_.assign(modes.begin(), modes.end()); }

    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

private:
    void RemoveBlendModeOf(const KFbxTexture* texture);
    void RemoveBlendModeAt(int index);

    std::vector<BlendMode> blend_modes_;
};

}  // namespace zntkit
