#pragma once

#include "toolkit/animation/take_node_container.h"

namespace zntkit {

// The base of materials and textures.
class KFbxShadingObject : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxShadingObject)
};

// A shading object that feeds a property of another.
class KFbxShadingNode : public KFbxShadingObject {
    ZNT_OBJECT(KFbxShadingNode)
};

}  // namespace zntkit
