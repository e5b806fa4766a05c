#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

bool ImportCamera(Context& context, XmlNode camera);
// An ambient light only adds to the ambient colour of the scene. Never fails.
bool ImportLight(Context& context, XmlNode light);

// KFbxCamera::Copy, and the fields of view that it leaves out.
void CopyCameraProperties(KFbxCamera& destination, const KFbxCamera& source);

}  // namespace zntkit::collada
