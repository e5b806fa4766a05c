#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// A "geometry" element, which must hold one mesh.
bool ImportGeometry(Context& context, XmlNode geometry);

}  // namespace zntkit::collada
