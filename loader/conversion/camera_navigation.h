#pragma once

#include "toolkit/core/math/vector.h"

namespace zntkit {
class KFbxCamera;
class KFbxScene;
}  // namespace zntkit

// Interactive movement of a scene's seven producer cameras, its standard views. No reader creates such
// cameras, and the loader's frames never use them. Angles are in degrees.
namespace zntkit::loader {

// The one that is the scene's default camera, or null.
KFbxCamera* GetProducerCamera(KFbxScene& scene);
bool IsProducerCamera(KFbxScene& scene, const KFbxCamera* camera);

// These act on GetProducerCamera; orbiting only on the perspective one. A drag passes the values it started
// from.
void ZoomProducerCameraIn(KFbxScene& scene, double amount);
void ZoomProducerCameraOut(KFbxScene& scene, double amount);
void OrbitProducerCamera(KFbxScene& scene, const KFbxVector4& position, double roll, double horizontal,
                         double vertical);
void PanProducerCamera(KFbxScene& scene, const KFbxVector4& position, const KFbxVector4& interest,
                       double roll, double horizontal, double vertical);

// The same moves for any camera. A positive amount zooms as ZoomProducerCameraIn does; a locked camera
// neither orbits nor pans.
void ZoomCamera(KFbxCamera& camera, double amount);
void OrbitCamera(KFbxCamera& camera, const KFbxVector4& position, double roll, double horizontal,
                 double vertical);
void PanCamera(KFbxCamera& camera, const KFbxVector4& position, const KFbxVector4& interest, double roll,
               double horizontal, double vertical);

// The zoom of all views that aren't perspective; 1 at first.
double GetOrthographicZoom();

}  // namespace zntkit::loader
