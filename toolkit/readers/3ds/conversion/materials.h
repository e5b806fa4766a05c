#pragma once

#include <string>

#include "toolkit/core/memory.h"
#include "toolkit/readers/3ds/conversion/model.h"

namespace zntkit {
class KFbxReader;
class KFbxTexture;
}  // namespace zntkit

namespace zntkit::studio {

// Either texture may be null.
struct TexturedMaterial {
    KFbxSurfaceMaterial* material = nullptr;
    KFbxTexture* first_texture = nullptr;
    KFbxTexture* second_texture = nullptr;
};

// The first of each name.
using Materials = HookMap<std::string, TexturedMaterial>;

// False when a material can't be created. A texture that can't is a line in the reader's message.
bool ConvertMaterials(KFbxReader& reader, const Model& model, Materials& materials);

}  // namespace zntkit::studio
