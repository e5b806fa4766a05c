#pragma once

#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {

// Maps the "Limits" block of files before version 6 onto a node's limits and its primary pivot set. For a
// channel that is none of the three, setters do nothing and getters answer auto, not enabled and zero.
class KFbxLegacyLimits {
public:
    explicit KFbxLegacyLimits(KFbxTransformLimits& limits) : limits_(limits) {}

    // "Auto" is the opposite of active. Activating the rotation reserves the rotation space for its limits.
    void SetAuto(TransformChannel channel, bool automatic);
    bool GetAuto(TransformChannel channel) const;

    // Switches all six bounds, unless the channel already counts as enabled or disabled as asked.
    void SetEnable(TransformChannel channel, bool enable);
    bool GetEnable(TransformChannel channel) const;

    // Both bounds of the translation or the scaling; for the rotation, the pre-rotation.
    void SetDefault(TransformChannel channel, const KFbxVector4& value);
    KFbxVector4 GetDefault(TransformChannel channel) const;

    KFbxVector4 GetMin(TransformChannel channel) const;
    KFbxVector4 GetMax(TransformChannel channel) const;
    void SetMax(TransformChannel channel, const KFbxVector4& max);

    // The file's "RType": 0 is spheric, anything else Euler X, Y, Z.
    void SetRotationType(int type);
    bool IsRotationTypeEuler() const { return !IsRotationTypeSpheric(); }
    bool IsRotationTypeSpheric() const;

    // The post-rotation.
    void SetRotationAxis(const KFbxVector4& angles);
    KFbxVector4 GetRotationAxis() const;

    void SetAxisLength(double length) { axis_length_ = length; }
    double GetAxisLength() const { return axis_length_; }

private:
    KFbxLimits* Find(TransformChannel channel) const;

    KFbxTransformLimits& limits_;
    double axis_length_ = 1.0;
};

}  // namespace zntkit
