#pragma once

#include "toolkit/readers/3ds/conversion/model.h"

namespace zntkit {
class KFbxManager;
class KFbxScene;
}  // namespace zntkit

namespace zntkit::studio {

// Both are false when a node can't be created.

// Gives every actor its node and its target, with their attributes and materials.
bool CreateNodes(KFbxManager& manager, Model& model);
// Hangs the nodes into the scene, each below the first of the file's nodes that has its parent's name. One
// whose parent is missing, or would be its own descendant, goes to the top.
bool ParentNodes(KFbxScene& scene, const Model& model);

}  // namespace zntkit::studio
