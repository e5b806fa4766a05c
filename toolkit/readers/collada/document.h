#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// Reads the libraries in document order, so each can use only those before it; then the scene, and last the
// animations.
bool ImportCollada(Context& context, XmlNode root);

}  // namespace zntkit::collada
