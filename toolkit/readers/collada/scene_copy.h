#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// The "scene" element: builds the visual scenes that it names below the root node. Each node gets an
// attribute of its own. Meshes leave the library as they are used, so this comes once per read.
bool ImportScene(Context& context, XmlNode scene);

}  // namespace zntkit::collada
