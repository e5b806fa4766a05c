/*
 * Axis systems are built from up, front and handedness and checked by vector arithmetic; then the
 * scene's settings are given axes and units through properties or setters and read back. The
 * property tests include values that name no axis, for which a usable up vector must still come
 * out.
 */
#include "toolkit/scene/settings/global_settings.h"

#include <climits>

#include "tests/support/scene_fixture.h"

namespace zntkit {
namespace {

using Axis = KFbxAxisSystem::SignedAxis;
using GlobalSettings = SceneLayerTest;

// Axes count from 0 here, so {1, -1} becomes (0, -1, 0), whereas the up vectors in the test below
// count from 1 and carry the sign themselves.
KFbxVector4 ToVector(Axis axis) {
    KFbxVector4 v;
    v[axis.axis] = axis.sign;
    return v;
}

TEST(AxisSystem, ThirdAxisCompletesAFrameOfTheAskedHandedness) {
    for (const int up : {-3, -2, -1, 1, 2, 3}) {
        for (const int front : {-2, -1, 1, 2}) {
            for (const Handedness hand : {Handedness::kRight, Handedness::kLeft}) {
                const KFbxAxisSystem axes(static_cast<UpVector>(up), static_cast<FrontVector>(front), hand);
                // The triple product is 1 or -1 only when the three axes are perpendicular; two
                // axes on one line would give 0.
                const double volume = ToVector(axes.up)
                                          .CrossProduct(ToVector(axes.front))
                                          .DotProduct(ToVector(axes.coordinate));
                EXPECT_EQ(volume, hand == Handedness::kRight ? 1 : -1);
                EXPECT_EQ(axes.GetHandedness(), hand);
                int sign = 0;
                const int axis = static_cast<int>(axes.GetUpVector(sign));
                EXPECT_EQ(axis * sign, up);
            }
        }
    }
    EXPECT_EQ(KFbxAxisSystem::Predefined1.front, (Axis{1, -1}));
    EXPECT_EQ(KFbxAxisSystem::Predefined2.front, (Axis{2, 1}));
    EXPECT_EQ(KFbxAxisSystem::Predefined6.coordinate, (Axis{0, -1}));
}

TEST_F(GlobalSettings, AxesFromAFileAreTakenAsTheyAreAndNeverTrusted) {
    KFbxGlobalSettings* settings = Make<KFbxGlobalSettings>();
    EXPECT_EQ(settings->GetAxisSystem(), KFbxAxisSystem::Predefined4);
    EXPECT_EQ(settings->GetSystemUnit(), KFbxUnitScale::Centimeter);

    int sign = 0;
    // The property counts from 0, so 2 means Z and 3 is the first value past the end. Values
    // outside the range fall back to Y.
    for (const int up_axis : {2, 3, -1, INT_MAX, INT_MIN}) {
        settings->UpAxis.Set(up_axis);
        EXPECT_EQ(settings->GetAxisSystem().GetUpVector(sign), up_axis == 2 ? UpVector::kZ : UpVector::kY);
        EXPECT_EQ(settings->GetAxisSystem().GetHandedness(), Handedness::kLeft);
    }
    settings->UpAxis.Set(1);
    // The product of two such signs does not fit in an int.
    settings->UpAxisSign.Set(INT_MAX);
    settings->FrontAxisSign.Set(INT_MAX);
    EXPECT_EQ(settings->GetAxisSystem().GetHandedness(), Handedness::kLeft);
}

TEST_F(GlobalSettings, ClonesHaveTheAxesAndTheUnit) {
    KFbxGlobalSettings* settings = Make<KFbxGlobalSettings>();
    settings->SetAxisSystem(KFbxAxisSystem::Predefined1);
    settings->SetSystemUnit(KFbxUnitScale::Inch);
    for (const CloneType type : {CloneType::kInstance, CloneType::kCopy}) {
        KFbxGlobalSettings* clone = settings->TypedClone(nullptr, type);
        EXPECT_EQ(clone->GetAxisSystem(), KFbxAxisSystem::Predefined1);
        // Predefined1 has the front axis {1, -1}, hence -1; the unit is stored as centimeters,
        // hence 2.54 for an inch.
        EXPECT_EQ(clone->RootProperty.FindChild("FrontAxisSign").Get<int>(), -1);
        EXPECT_EQ(clone->RootProperty.FindChild("UnitScaleFactor").Get<double>(), 2.54);
    }
}

}  // namespace
}  // namespace zntkit
