#pragma once

#include "toolkit/core/string.h"

namespace zntkit {

class KFbxTexture;
class KFbxVideo;

// Keeps a file name in step between textures and videos: a texture hands it to its first video and a video to
// its first texture, until a video has it already. A file can chain any number of them, so this is a loop.
class SharedFileName {
public:
    enum class Which { kAbsolute, kRelative };

    SharedFileName(Which which, TextView name) : which_(which), name_(name) {}

    // False, with nothing changed, for an empty name.
    bool SpreadFrom(KFbxTexture& texture) const;
    bool SpreadFrom(KFbxVideo& video) const;

private:
    void Store(KFbxTexture& texture) const;
    void Store(KFbxVideo& video) const;
    bool IsHeldBy(const KFbxVideo& video) const;

    Which which_;
    KString name_;
};

}  // namespace zntkit
