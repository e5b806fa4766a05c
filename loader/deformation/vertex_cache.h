#pragma once

#include "loader/conversion/scene_outline.h"
#include "toolkit/core/time.h"
#include "znt/records.h"

namespace zntkit {
class KFbxGeometry;
class KFbxVertexCacheDeformer;
}  // namespace zntkit

namespace zntkit::loader {

// The geometry's first vertex-cache deformer, when it is active and has a cache. No other is ever played.
KFbxVertexCacheDeformer* FindPlayableDeformer(const KFbxGeometry& geometry);

// Moves the vertices of every mesh that a vertex cache drives, in the frame and in the scene, to the sample
// nearest the time. A frame whose mesh count doesn't match the scene stays as it is.
void UpdateMeshDeformation(const SceneOutline& outline, KTime time, S3DFrame& frame, bool bounding_boxes);

}  // namespace zntkit::loader
