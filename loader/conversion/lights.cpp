/*
 * Builds an S3DLight from a node's light at a given time. Position and free direction come from
 * the placement passed in, while a target node's position is evaluated here for the same time.
 * Colour, intensity and a spot's cone angle follow their curves in the current take and fall back
 * to the plain property; decay start and hot spot are read without animation.
 */
#include "loader/conversion/lights.h"

#include "loader/conversion/floats.h"
#include "loader/conversion/node_matrices.h"
#include "loader/records/frame.h"
#include "toolkit/animation/curve.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

constexpr float kDefaultConeAngle = 45.0f;
constexpr KFbxVector4 kDownAxis{0.0, -1.0, 0.0};

double ValueAt(const TypedProperty<double>& property, KTime time) {
    KFCurve* curve = property.GetKFCurveInCurrentTake();
    return curve ? curve->Evaluate(time) : property.Get();
}

KFbxDouble4 ColorAt(const KFbxLight& light, KTime time) {
    const auto [red, green, blue] = light.Color.Get();
    // Each channel has its own curve, so animating red alone leaves green and blue at their fixed
    // values.
    const auto channel = [&](const char* name, double value) -> double {
        KFCurve* curve = light.Color.GetKFCurveInCurrentTake(name);
        return curve ? curve->Evaluate(time) : value;
    };
    return {channel("X", red), channel("Y", green), channel("Z", blue), 1.0};
}

KFbxVector4 DirectionAt(const KFbxNode& node, KTime time, const KFbxAffineMatrix& placement) {
    if (KFbxNode* target = node.GetTarget()) {
        return KFbxVector4NormalizedXYZ(ComputeNodeGlobalMatrix(*target, time).GetT() - placement.GetT());
    }
    // A light without a target shines down its own Y axis. Applying only the rotation keeps the
    // result at unit length: a quarter turn about X gives (0, 0, -1).
    return KFbxAffineMatrix{kZeroVector, placement.GetR(), kUnitScaling}.MultT(kDownAxis);
}

// The toolkit and the records number these kinds alike; a number beyond the last becomes the first kind.
template <typename RecordKind, typename Kind>
RecordKind ToRecordKind(Kind kind, RecordKind last) {
    const auto converted = static_cast<RecordKind>(kind);
    return converted <= last ? converted : RecordKind{};
}

}  // namespace

S3DLight ConvertLight(KFbxNode& node, KTime time, const KFbxAffineMatrix& placement) {
    const KFbxLight& light = *node.GetLight();
    S3DLight record;
    SetText(record.name, node.GetName());
    StoreFloats(record.position, placement.GetT());
    StoreFloats(record.direction, DirectionAt(node, time, placement));
    StoreFloats(record.color, ColorAt(light, time));
    record.intensity = static_cast<float>(ValueAt(light.Intensity, time));
    record.type = ToRecordKind(light.LightType.Get(), S3DLightType::kSpot);
    record.decayType = ToRecordKind(light.DecayType.Get(), S3DDecayType::kCubic);
    record.decayStart = static_cast<float>(light.DecayStart.Get());

    // Judged by the record's type, after ToRecordKind has replaced an unknown kind, so the cone
    // fields always agree with the type stored beside them.
    const bool spot = record.type == S3DLightType::kSpot;
    record.coneAngle = spot ? static_cast<float>(ValueAt(light.ConeAngle, time)) : kDefaultConeAngle;
    record.hotSpot = spot ? static_cast<float>(light.HotSpot.Get()) : 0.0f;
    return record;
}

}  // namespace zntkit::loader
