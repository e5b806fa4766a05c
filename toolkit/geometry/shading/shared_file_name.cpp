/*
 * Spreads one file name along a chain of textures and videos, going from a video to its first
 * texture and on to that texture's first video. The absolute or relative name is written,
 * depending on which_.
 */
#include "toolkit/geometry/shading/shared_file_name.h"

#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/shading/video.h"

namespace zntkit {

bool SharedFileName::SpreadFrom(KFbxTexture& texture) const {
    if (name_.IsEmpty()) return false;
    Store(texture);
    KFbxVideo* video = texture.GetSrc<KFbxVideo>();
    // A texture without a video is a complete chain, so storing the name in it is enough.
    return !video || SpreadFrom(*video);
}

bool SharedFileName::SpreadFrom(KFbxVideo& first) const {
    if (name_.IsEmpty()) return false;
    // Stopping at a video that has the name also ends cycles: if video A leads back to itself
    // through a texture, the second visit finds the name there.
    for (KFbxVideo* video = &first; video && !IsHeldBy(*video);) {
        Store(*video);
        // Reads the name back, since a store that did not take effect would defeat the stop
        // condition above.
        if (!IsHeldBy(*video)) return false;
        KFbxTexture* texture = video->GetDst<KFbxTexture>();
        if (!texture) break;
        Store(*texture);
        video = texture->GetSrc<KFbxVideo>();
    }
    return true;
}

void SharedFileName::Store(KFbxTexture& texture) const {
    (which_ == Which::kAbsolute ? texture.file_name_ : texture.relative_file_name_) = name_;
}

void SharedFileName::Store(KFbxVideo& video) const {
    if (which_ == Which::kAbsolute) {
        video.Path.Set(name_);
    } else {
        video.relative_file_name_ = name_;
    }
}

bool SharedFileName::IsHeldBy(const KFbxVideo& video) const {
    return which_ == Which::kAbsolute ? video.GetFileName() == name_ : video.relative_file_name_ == name_;
}

}  // namespace zntkit
