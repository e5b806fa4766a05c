/*
 * Defines the predefined axis systems and answers questions about a system whose numbers may come
 * unchecked from a file. The constants are built from three distinct frames, with the third axis
 * derived by the constructor.
 */
#include "toolkit/scene/settings/axis_system.h"

namespace zntkit {
namespace {

// Front is the second of X and Y, reversed, so -Y; the constructor then derives +X as the third
// axis.
constexpr KFbxAxisSystem kZUp{UpVector::kZ, FrontVector::kNegativeSecond, Handedness::kRight};
constexpr KFbxAxisSystem kYUp{UpVector::kY, FrontVector::kSecond, Handedness::kRight};
constexpr KFbxAxisSystem kYUpLeftHanded{UpVector::kY, FrontVector::kSecond, Handedness::kLeft};

bool IsUnit(int sign) {
    return sign == 1 || sign == -1;
}

}  // namespace

constinit const KFbxAxisSystem KFbxAxisSystem::Predefined1 = kZUp;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined2 = kYUp;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined3 = kZUp;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined4 = kYUp;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined5 = kYUp;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined6 = kYUpLeftHanded;
constinit const KFbxAxisSystem KFbxAxisSystem::Predefined7 = kYUpLeftHanded;

UpVector KFbxAxisSystem::GetUpVector(int& sign) const {
    sign = up.sign;
    switch (up.axis) {
        case 0: return UpVector::kX;
        case 2: return UpVector::kZ;
        default: return UpVector::kY;
    }
}

Handedness KFbxAxisSystem::GetHandedness() const {
    // The signs are checked before they are multiplied, since arbitrary stored integers could
    // overflow. Parity gives 0 for an impossible pair of axes, which makes the product 0 and the
    // answer left-handed.
    const bool right = IsUnit(up.sign) && IsUnit(front.sign) && IsUnit(coordinate.sign) &&
                       up.sign * front.sign * coordinate.sign * Parity() == 1;
    return right ? Handedness::kRight : Handedness::kLeft;
}

}  // namespace zntkit
