// What a controller makes of the mesh of a node that instances it.
#pragma once

#include "toolkit/readers/collada/context.h"

namespace zntkit::collada {

// Adds a cluster per joint, and gives the scene a bind pose. All nodes of the visual scene must exist: a
// joint is the node whose id is its name, or else a new node outside the tree that rests where the joint was
// bound.
void AddSkin(Context& context, const ColladaControllerRecord& controller, KFbxNode& node);

// Adds a shape per target that names a mesh. What fails is reported, and the read goes on.
void AddMorphShapes(Context& context, const ColladaControllerRecord& controller, KFbxNode& node);

}  // namespace zntkit::collada
