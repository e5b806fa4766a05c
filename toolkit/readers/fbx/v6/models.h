// Models, whose blocks hold the fields of their attributes too.
#pragma once

#include <string_view>

#include "toolkit/core/math/vector.h"

namespace zntkit {
class KFbxNode;
class KFbxNodeAttribute;
class KFbxObject;
namespace fbx {
struct ReadContext;
}
}  // namespace zntkit

namespace zntkit::fbx6 {

// Where the fields of a camera put it, before its properties have their say.
struct CameraPlacement {
    KFbxDouble3 position{};
    KFbxDouble3 up{};
    KFbxDouble3 interest{};
};

// Creates the attribute of that kind from the fields of the current block; null for a kind that a model can't
// hold. A camera also leaves its placement in `last_camera`.
KFbxNodeAttribute* CreateNodeAttribute(fbx::ReadContext& context, std::string_view kind, const char* name,
                                       KFbxObject* reference, CameraPlacement& last_camera);

void ReadModel(fbx::ReadContext& context, KFbxNode& node, std::string_view kind,
               CameraPlacement& last_camera);

}  // namespace zntkit::fbx6
