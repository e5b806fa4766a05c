#pragma once

#include "toolkit/readers/3ds/conversion/materials.h"

namespace zntkit {
class KFbxManager;
}

namespace zntkit::studio {

// Gives every actor that has a record its attribute. Each instance gets a mesh of its own, since the pivot is
// part of that. False when an object can't be created.
bool CreateAttributes(KFbxManager& manager, Model& model, const Materials& materials);

}  // namespace zntkit::studio
