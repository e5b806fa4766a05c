#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// A "controller" element: a skin, a morph or both. See deformers.h for what an instance makes of it.
bool ImportController(Context& context, XmlNode controller);

}  // namespace zntkit::collada
