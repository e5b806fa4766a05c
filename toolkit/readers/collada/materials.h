// Images, the effects that use them, and the materials that instance those.
#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

bool ImportImage(Context& context, XmlNode image);
// Reads the common profile. A texture must name its image directly, not through a sampler.
bool ImportEffect(Context& context, XmlNode effect);
bool ImportMaterial(Context& context, XmlNode material);

}  // namespace zntkit::collada
