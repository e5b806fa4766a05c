#pragma once

#include <memory>

#include "toolkit/scene/node/evaluation_record.h"

namespace zntkit {

class KFbxNode;

// Reads and writes the limits of one channel of an evaluation record.
class KFbxLimits {
public:
    // Over a record of its own.
    explicit KFbxLimits(TransformChannel channel);
    KFbxLimits(KFbxTransformEvaluationRecord& record, TransformChannel channel)
        : record_(&record), channel_(channel) {}
    KFbxLimits(const KFbxLimits&) = delete;
    KFbxLimits& operator=(const KFbxLimits&) = delete;

    void SetMinActive(bool x, bool y, bool z) { Values().min_active = {x, y, z}; }
    void SetMaxActive(bool x, bool y, bool z) { Values().max_active = {x, y, z}; }
    void GetMinActive(bool& x, bool& y, bool& z) const;
    void GetMaxActive(bool& x, bool& y, bool& z) const;
    bool GetAnyLimitActive() const { return Values().AnyLimitActive(); }

    void SetMin(const KFbxVector4& min) { Values().min = min.ToDouble3(); }
    void SetMax(const KFbxVector4& max) { Values().max = max.ToDouble3(); }
    // Both answer w = 0.
    KFbxVector4 GetMin() const;
    KFbxVector4 GetMax() const;

    // Copies the whole record behind `other`, not just this channel.
    void CopyFrom(const KFbxLimits& other) { *record_ = *other.record_; }

private:
    KFbxLimitValues& Values() const { return record_->Limits(channel_); }

    std::unique_ptr<KFbxTransformEvaluationRecord> own_record_;
    KFbxTransformEvaluationRecord* record_;
    TransformChannel channel_;
};

// The limits of a node's three channels.
class KFbxTransformLimits {
public:
    KFbxTransformLimits(KFbxNode& node, KFbxTransformEvaluationRecord& record);

    KFbxNode& GetNode() const { return node_; }

    void SetTranslationActive(bool active) { record_.translation_limits.active = active; }
    void SetRotationActive(bool active) { record_.rotation_space.limits.active = active; }
    void SetScalingActive(bool active) { record_.scaling_limits.active = active; }
    bool GetTranslationActive() const { return record_.translation_limits.active; }
    bool GetRotationActive() const { return record_.rotation_space.limits.active; }
    bool GetScalingActive() const { return record_.scaling_limits.active; }

    // Copies the other node's whole evaluation record, the loaded pivots included.
    void CopyFrom(const KFbxTransformLimits& other) { record_ = other.record_; }

    KFbxLimits translation;
    KFbxLimits rotation;
    KFbxLimits scaling;

private:
    friend class KFbxLegacyLimits;

    KFbxNode& node_;
    KFbxTransformEvaluationRecord& record_;
};

}  // namespace zntkit
