#pragma once

#include "loader/conversion/scene_outline.h"
#include "loader/conversion/text_points.h"
#include "toolkit/core/time.h"
#include "znt/records.h"

// Whatever hangs below a camera node turns with `camera`, one of the frame's camera records, rather than with
// the node.
namespace zntkit::loader {

// Fills the lights, meshes and text points of a frame that has none yet.
void BuildFrameRecords(const SceneOutline& outline, KTime time, S3DFrame& frame, const S3DCamera& camera,
                       bool bounding_boxes, TextPointSampler& text_points);

// Refreshes the lights, the meshes' matrices and the text points' current frames. Records of a kind whose
// count doesn't match the scene stay as they are.
void UpdateFrameRecords(const SceneOutline& outline, KTime time, S3DFrame& frame, const S3DCamera& camera);

}  // namespace zntkit::loader
