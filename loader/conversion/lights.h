#pragma once

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/time.h"
#include "znt/records.h"

namespace zntkit {
class KFbxNode;
}

namespace zntkit::loader {

// The record of a node that carries a light.
S3DLight ConvertLight(KFbxNode& node, KTime time, const KFbxAffineMatrix& placement);

}  // namespace zntkit::loader
