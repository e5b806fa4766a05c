#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// Reads and checks the tree of a "visual_scene". No object is made until ImportScene chooses it.
bool ImportVisualScene(Context& context, XmlNode visual_scene);

}  // namespace zntkit::collada
