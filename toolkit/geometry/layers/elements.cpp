#include "toolkit/geometry/layers/elements.h"

namespace zntkit {

KFbxLayerElementNormal* KFbxLayerElementNormal::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementNormal, owner, name);
}

KFbxLayerElementPolygonGroup* KFbxLayerElementPolygonGroup::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementPolygonGroup, owner, name);
}

KFbxLayerElementUV* KFbxLayerElementUV::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementUV, owner, name);
}

KFbxLayerElementVertexColor* KFbxLayerElementVertexColor::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementVertexColor, owner, name);
}

KFbxLayerElementSmoothing* KFbxLayerElementSmoothing::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementSmoothing, owner, name);
}

KFbxLayerElementVisibility* KFbxLayerElementVisibility::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementVisibility, owner, name);
}

KFbxLayerElementTexture* KFbxLayerElementTexture::Create(KFbxLayerContainer* owner, TextView name) {
    return Enlist(new KFbxLayerElementTexture, owner, name);
}

KFbxLayerElementUV& KFbxLayerElementUV::operator=(const KFbxLayerElementUV& other) {
    CopyFrom(other);
    return *this;
}

KFbxLayerElementTexture::KFbxLayerElementTexture() : KFbxLayerElementWithIndexArray(DataType::kTexture) {
    SetReferenceMode(ReferenceMode::kIndexToDirect);
}

KFbxLayerElementTexture& KFbxLayerElementTexture::operator=(const KFbxLayerElementTexture& other) {
    CopyFrom(other);
    return *this;
}

void KFbxLayerElementTexture::CopyFrom(const KFbxLayerElement& other) {
    KFbxLayerElement::CopyFrom(other);
    const auto& textures = static_cast<const KFbxLayerElementTexture&>(other);
    blend_mode_ = textures.blend_mode_;
    alpha_ = textures.alpha_;
}

std::uint32_t KFbxLayerElementTexture::MemorySize() const {
    return KFbxLayerElement::MemorySize() + std::uint32_t{sizeof(blend_mode_) + sizeof(alpha_)};
}

}  // namespace zntkit
