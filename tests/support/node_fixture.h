/*
 * Provides comparisons with a tolerance of 1e-9 that print both values on failure, and a fixture
 * that builds and animates nodes. A test makes its nodes through MakeNode, may give some of them a
 * rising curve with Animate, and checks the results with IsNear. All curves go into the one take
 * named by kTake.
 */
#pragma once

#include <array>

#include "tests/support/scene_fixture.h"
#include "toolkit/animation/curve_node.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {

// Compares x, y and z.
inline testing::AssertionResult IsNear(const KFbxVector4& actual, const KFbxVector4& expected) {
    if ((actual - expected).Length() < 1e-9) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is " << testing::PrintToString(actual.ToDouble3()) << ", not "
                                       << testing::PrintToString(expected.ToDouble3());
}

inline testing::AssertionResult IsNear(const KgeMatrix& actual, const KgeMatrix& expected) {
    // The comparison answers 0 when the matrices agree within the tolerance.
    if (KFbxGeneralMatrixCompare(actual, expected, 1e-9) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is " << testing::PrintToString(actual.rows) << ", not "
                                       << testing::PrintToString(expected.rows);
}

// Each axis is a row and the translation is the last row, as for row vectors multiplied from the
// left. The fourth column is filled in here, so callers give just three numbers a row.
inline KFbxAffineMatrix MatrixOfRows(const KFbxDouble3& x, const KFbxDouble3& y, const KFbxDouble3& z,
                                     const KFbxDouble3& t = {}) {
    KFbxAffineMatrix m;
    m.rows = {{{x[0], x[1], x[2], 0}, {y[0], y[1], y[2], 0}, {z[0], z[1], z[2], 0}, {t[0], t[1], t[2], 1}}};
    return m;
}

// Builds trees of nodes and animates them.
class NodeFixture : public SceneLayerTest {
protected:
    static constexpr char kTake[] = "Take 001";

    // Without a parent the node hangs in no tree, but the manager still destroys it at the end of
    // the test.
    KFbxNode* MakeNode(KFbxNode* parent = nullptr, const char* name = "") {
        KFbxNode* node = Make<KFbxNode>(name);
        if (parent) parent->AddChild(node);
        return node;
    }

    KFbxNode* MakeNode(KFbxNode* parent, const KFbxVector4& translation, const KFbxVector4& angles,
                       const KFbxVector4& scaling = kUnitScaling) {
        KFbxNode* node = MakeNode(parent);
        node->SetLclTranslation(translation);
        node->SetLclRotation(angles);
        node->SetLclScaling(scaling);
        return node;
    }

    // Lets the property, or its first component, rise by one per second over a span of kTake, which becomes
    // current.
    static KFCurveNode* Animate(const KFbxPropertyHandle& property, int first_second, int last_second) {
        KFCurveNode* channel = property.CreateKFCurveNode(kTake);
        // A property of several components has a channel for each, and the first gets the curve;
        // one with a single value has its curve on the channel itself.
        KFCurve& curve = (channel->GetCount() > 0 ? channel->Get(0) : channel)->GetOrCreateCurve();
        for (const int second : {first_second, last_second}) {
            // Time and value are the same number: from 1 to 3 the keys are 1 at 1 s and 3 at 3 s,
            // and the linear curve gives 2 at 2 s. Give the earlier second first, as the keys are
            // appended in that order.
            const int key = curve.KeyAppendFast(KTime::FromSeconds(second), static_cast<float>(second));
            curve.KeySetInterpolation(key, KeyInterpolation::kLinear);
        }
        property.GetOwner()->GetTakeNodeContainer()->SetCurrentTakeNode(kTake);
        return channel;
    }
};

}  // namespace zntkit
