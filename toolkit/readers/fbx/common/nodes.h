// The fields of nodes and their attributes that aren't properties.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// The model's "Version", "Hidden", "Shading", "Culling", "PostTargetRotation" and "UpTargetRotation".
void ReadNodeFields(ReadContext& context, KFbxNode& node);
void ReadMultiLayerAndMultiTake(KFbx& file, KFbxNode& node);

// Creates the null, marker, skeleton, light, camera, switcher or optical reference that a sub-type names, and
// reads its fields, but not its properties. Null for any other sub-type.
KFbxNodeAttribute* CreateNodeAttribute(ReadContext& context, std::string_view kind, const char* name,
                                       KFbxObject* reference);

// The fields that cameras have in every version: three vectors, the audio display and the orthographic zoom.
void ReadCameraAttribute(KFbx& file, KFbxCamera& camera);

}  // namespace zntkit::fbx
