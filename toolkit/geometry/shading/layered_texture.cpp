/*
 * Keeps a list of blend modes in step with the source textures, so that index i in the list
 * belongs to source i. ConnectNotify does the bookkeeping: a connection may append a mode, and a
 * disconnection erases the one at the texture's index. A reader may fill the list beforehand, and
 * the modes then wait for their textures.
 */
#include "toolkit/geometry/shading/layered_texture.h"

#include <iterator>

namespace zntkit {

KFbxObject* KFbxLayeredTexture::Clone(KFbxObject* container, CloneType type) const {
    if (type != CloneType::kInstance) return nullptr;
    return CloneObject(*this, container, type, [](KFbxLayeredTexture&) {});
}

bool KFbxLayeredTexture::IsEquivalent(const KFbxLayeredTexture& other) const {
    const int count = GetSrcCount<KFbxTexture>();
    if (count != other.GetSrcCount<KFbxTexture>()) return false;
    for (int index = 0; index < count; ++index) {
        // A layer without a mode makes the result false, even when the other texture lacks one
        // there too.
        const std::optional<BlendMode> mode = GetTextureBlendMode(index);
        if (!mode || mode != other.GetTextureBlendMode(index) ||
            GetSrc<KFbxTexture>(index) != other.GetSrc<KFbxTexture>(index)) {
            return false;
        }
    }
    return true;
}

std::optional<KFbxTexture::BlendMode> KFbxLayeredTexture::GetTextureBlendMode(int index) const {
    if (index < 0 || index >= std::ssize(blend_modes_)) return std::nullopt;
    return blend_modes_[static_cast<std::size_t>(index)];
}

bool KFbxLayeredTexture::SetTextureBlendMode(int index, BlendMode mode) {
    // The getter doubles as the range check, so the cast below sees a valid index.
    if (!GetTextureBlendMode(index) || mode < BlendMode::kTranslucent) return false;
    blend_modes_[static_cast<std::size_t>(index)] = mode;
    return true;
}

bool KFbxLayeredTexture::ConnectNotify(const KFbxConnectionNotify& notify) {
    // The base class decides whether the connection is accepted; the bookkeeping below never
    // changes that answer.
    const bool accepted = KFbxTexture::ConnectNotify(notify);
    if (notify.direction != KFbxConnectionNotify::Direction::kAskedOnDestination || IsBeingDestroyed() ||
        *notify.destination != RootProperty || !notify.source->IsRoot()) {
        return accepted;
    }
    const KFbxTexture* texture = KFbxObjectCast<KFbxTexture>(notify.source->GetOwner());
    if (!texture) return accepted;

    if (notify.state == KFbxConnectionNotify::State::kConnected) {
        // Appends only when the list is too short. With 3 modes set by a reader, the first
        // connection compares 3 < 1 and keeps them; with an empty list, 0 < 1 adds one.
        if (std::ssize(blend_modes_) < GetSrcCount<KFbxTexture>())
            blend_modes_.push_back(BlendMode::kTranslucent);
    } else if (notify.state == KFbxConnectionNotify::State::kDisconnecting) {
        // This has to happen while the texture is still a source, as its index is looked up among
        // the sources.
        RemoveBlendModeOf(texture);
    }
    return accepted;
}

// Of a texture that is connected several times, the newest connection goes.
void KFbxLayeredTexture::RemoveBlendModeOf(const KFbxTexture* texture) {
    for (int index = GetSrcCount<KFbxTexture>(); index-- > 0;) {
        if (GetSrc<KFbxTexture>(index) == texture) return RemoveBlendModeAt(index);
    }
}

void KFbxLayeredTexture::RemoveBlendModeAt(int index) {
    // Erasing moves later modes down by one, just as the later textures move up in order. An index
    // without a mode is ignored.
    if (GetTextureBlendMode(index)) blend_modes_.erase(blend_modes_.begin() + index);
}

}  // namespace zntkit
