#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit {
class KFbxCharacter;
}

namespace zntkit::fbx5 {

// The block of a character in either generation, without its input.
void ReadCharacter(fbx::ReadContext& context, KFbxCharacter& character);

// The "CHARACTER" blocks of a legacy file, each with its input and with a plug for its control set.
void ReadCharacters(fbx::ReadContext& context);

}  // namespace zntkit::fbx5
