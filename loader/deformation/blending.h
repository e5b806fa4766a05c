#pragma once

#include <span>

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/time.h"

namespace zntkit {
class KFbxMesh;
class KFbxPose;
}  // namespace zntkit

// Skin and shape blending of a copy of a mesh's control points. Frames don't go through either.
namespace zntkit::loader {

// `reference` is where the mesh stands at the time. The link mode of the first cluster rules them all.
void ApplySkin(const KFbxAffineMatrix& reference, const KFbxMesh& mesh, KTime time,
               std::span<KFbxVector4> points, const KFbxPose* pose);

void ApplyShapes(const KFbxMesh& mesh, KTime time, std::span<KFbxVector4> points);

}  // namespace zntkit::loader
