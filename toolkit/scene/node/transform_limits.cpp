/*
 * Gives access to the limits in an evaluation record, one channel at a time or all three together;
 * the views share the record, so a write through one shows in the others.
 */
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {
namespace {

void Unpack(const std::array<bool, 3>& flags, bool& x, bool& y, bool& z) {
    x = flags[0];
    y = flags[1];
    z = flags[2];
}

KFbxVector4 ToVector(const KFbxDouble3& v) {
    return {v[0], v[1], v[2], 0.0};
}

}  // namespace

// `record_` points into `own_record_`, which therefore has to be declared before it in the class.
KFbxLimits::KFbxLimits(TransformChannel channel)
    : own_record_(std::make_unique<KFbxTransformEvaluationRecord>()),
      record_(own_record_.get()),
      channel_(channel) {}

void KFbxLimits::GetMinActive(bool& x, bool& y, bool& z) const {
    Unpack(Values().min_active, x, y, z);
}

void KFbxLimits::GetMaxActive(bool& x, bool& y, bool& z) const {
    Unpack(Values().max_active, x, y, z);
}

KFbxVector4 KFbxLimits::GetMin() const {
    return ToVector(Values().min);
}

KFbxVector4 KFbxLimits::GetMax() const {
    return ToVector(Values().max);
}

// Owns nothing: the node and the record must outlive it.
KFbxTransformLimits::KFbxTransformLimits(KFbxNode& node, KFbxTransformEvaluationRecord& record)
    : translation(record, TransformChannel::kTranslation),
      rotation(record, TransformChannel::kRotation),
      scaling(record, TransformChannel::kScaling),
      node_(node),
      record_(record) {}

}  // namespace zntkit
