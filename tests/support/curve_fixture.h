// Curves and channels for tests, with times in seconds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/seconds.h"
#include "toolkit/animation/curve_node.h"

namespace zntkit {

inline constexpr KFCurveKeyShape kLinearKey{KeyInterpolation::kLinear, TangentMode::kNone};

struct TestKey {
    double seconds;
    float value;
};

inline std::unique_ptr<KFCurve> MakeCurve(const std::vector<TestKey>& keys,
                                          const KFCurveKeyShape& shape = {}) {
    auto curve = KFCurve::Create();
    for (const TestKey& key : keys) {
        curve->KeySet(curve->KeyGetCount(), Seconds(key.seconds), key.value, shape);
    }
    return curve;
}

inline std::vector<double> KeySeconds(const KFCurve& curve) {
    std::vector<double> seconds;
    for (const KFCurveKey& key : curve.GetKeys()) {
        seconds.push_back(key.GetTime().GetSecondDouble());
    }
    return seconds;
}

inline std::vector<float> KeyValues(const KFCurve& curve) {
    std::vector<float> values;
    for (const KFCurveKey& key : curve.GetKeys()) {
        values.push_back(key.GetValue());
    }
    return values;
}

inline void SetComponentDefaults(KFCurveNode& channel, const KFbxDouble3& values) {
    for (int i = 0; i < 3; ++i) {
        channel.FindOrCreateChannel(kComponentChannelNames[i], true)->GetCurve()->SetValue(float(values[i]));
    }
}

// X, Y and Z with curves that have default values only.
inline std::unique_ptr<KFCurveNode> MakeVectorChannel(KFCurveNodeLayerType type,
                                                      const KFbxDouble3& values = {}) {
    auto channel = KFCurveNodeCreate("Vector", nullptr, type);
    SetComponentDefaults(*channel, values);
    return channel;
}

inline testing::AssertionResult EvaluatesTo(KFCurveNode& channel, double seconds,
                                            const KFbxDouble3& expected) {
    constexpr double kTolerance = 1e-3;
    KFbxDouble3 values{};
    const bool filled = channel.Evaluate(values, Seconds(seconds)).empty();
    for (int i = 0; i < 3; ++i) {
        if (!filled || !(std::fabs(values[i] - expected[i]) <= kTolerance)) {
            return testing::AssertionFailure() << "gives " << testing::PrintToString(values);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace zntkit
