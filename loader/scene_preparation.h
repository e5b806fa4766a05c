#pragma once

#include <vector>

#include "toolkit/core/time.h"

namespace zntkit {
class KFbxNode;
class KFbxPose;
class KFbxScene;
}  // namespace zntkit

// What an imported scene needs before frames can be made of it.
namespace zntkit::loader {

// Puts a mesh in the place of every NURBS and patch.
void TriangulateSceneSurfaces(KFbxScene& scene);

// Opens the file of each geometry's first vertex cache, and switches off a deformer whose file doesn't open.
void PrepareVertexCaches(KFbxScene& scene);

// Depth first.
std::vector<KFbxNode*> CollectSceneCameras(KFbxScene& scene);
std::vector<KFbxPose*> CollectScenePoses(KFbxScene& scene);

// That of the current take, or else of the scene's timeline.
KTimeSpan GetAnimationSpan(KFbxScene& scene);

}  // namespace zntkit::loader
