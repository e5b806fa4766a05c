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

// While one lives, as for each loader, the samples of vertex caches are read into one buffer that every
// mesh and loader shares; it goes back when the last one goes. Throws what the runtime throws when it can't
// take the lock.
class VertexCacheSamples {
public:
    VertexCacheSamples();
    VertexCacheSamples(const VertexCacheSamples&) = delete;
    VertexCacheSamples& operator=(const VertexCacheSamples&) = delete;
    ~VertexCacheSamples();
};

// Moves the vertices of every mesh that a vertex cache drives, in the frame and in the scene, to the sample
// nearest the time, while a VertexCacheSamples lives. A frame whose mesh count doesn't match the scene stays
// as it is.
void UpdateMeshDeformation(const SceneOutline& outline, KTime time, S3DFrame& frame, bool bounding_boxes);

}  // namespace zntkit::loader
