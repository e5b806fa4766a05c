#pragma once

#include <vector>

#include "loader/conversion/text_points.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/time.h"
#include "znt/records.h"

namespace zntkit {
class KFbxMesh;
class KFbxScene;
}  // namespace zntkit

// Nodes become records in depth-first order, so a later walk finds each node's record by position. Whatever
// hangs below a camera node turns with `camera`, one of the frame's camera records, rather than with the
// node.
namespace zntkit::loader {

// Fills the lights, meshes and text points of a frame that has none yet.
void BuildFrameRecords(KFbxScene& scene, KTime time, S3DFrame& frame, const S3DCamera& camera,
                       bool bounding_boxes, TextPointSampler& text_points);

// Refreshes the lights, the meshes' matrices and the text points' current frames. Records of a kind whose
// count doesn't match the scene stay as they are.
void UpdateFrameRecords(KFbxScene& scene, KTime time, S3DFrame& frame, const S3DCamera& camera);

// The node's mesh if it gets a record, which one without control points doesn't.
KFbxMesh* GetRecordedMesh(const KFbxNode& node);

}  // namespace zntkit::loader
