#pragma once

#include <span>

#include "toolkit/core/time.h"
#include "znt/records.h"

namespace zntkit {
class KFbxCamera;
class KFbxNode;
class KFbxScene;
}  // namespace zntkit

namespace zntkit::loader {

// The nodes that carry a camera, depth first.
using CameraNodes = std::span<KFbxNode* const>;

// Makes the node the scene's default camera, which the scene remembers by name.
void SelectCameraNode(KFbxScene& scene, const KFbxNode& node);

// The node that the default camera's name stands for at the time: the first of that name, or the one that the
// switcher picks. Where the name leads nowhere, the selected node itself.
KFbxNode& ResolveDefaultCamera(KFbxScene& scene, KTime time, CameraNodes nodes, KFbxNode& selected);

// Writes the camera's position and animated values at the time into its properties.
void AnimateCameraNode(KFbxNode& node, KTime time);

// Fills the record from a camera node.
void ConvertCamera(KFbxScene& scene, KTime time, CameraNodes nodes, KFbxNode& selected, S3DCamera& record);

// In degrees.
double HorizontalToVerticalFieldOfView(double field_of_view, double aspect);

}  // namespace zntkit::loader
