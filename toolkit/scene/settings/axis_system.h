#pragma once

namespace zntkit {

// An axis, counted from 1; a negative value points the other way.
enum class UpVector { kNegativeZ = -3, kNegativeY = -2, kNegativeX = -1, kX = 1, kY = 2, kZ = 3 };

// One of the two axes that the up axis leaves, in X, Y, Z order; a negative value points the other way.
enum class FrontVector { kNegativeSecond = -2, kNegativeFirst = -1, kFirst = 1, kSecond = 2 };

enum class Handedness { kRight = 0, kLeft = 1 };

// Which axis points up, which to the front and which completes the frame.
class KFbxAxisSystem {
public:
    // Files store both numbers and nothing validates them, so either may hold anything.
    struct SignedAxis {
        int axis;  // 0 X, 1 Y, 2 Z
        int sign;  // +1 or -1

        bool operator==(const SignedAxis&) const = default;
    };

    constexpr KFbxAxisSystem(UpVector up_vector, FrontVector front_vector, Handedness handedness)
        : up(Split(static_cast<int>(up_vector))), front(Split(static_cast<int>(front_vector))), coordinate{} {
        const int first = up.axis == 0 ? 1 : 0;
        const int second = up.axis == 2 ? 1 : 2;
        coordinate.axis = front.axis == 0 ? second : first;
        front.axis = front.axis == 0 ? first : second;
        coordinate.sign = up.sign * front.sign * Parity() * (handedness == Handedness::kRight ? 1 : -1);
    }

    // kX, kY or kZ, with the direction in `sign`; kY when the stored axis is none of them.
    UpVector GetUpVector(int& sign) const;

    // Axes that make no frame count as left-handed.
    Handedness GetHandedness() const;

    bool operator==(const KFbxAxisSystem&) const = default;

    static const KFbxAxisSystem Predefined1;
    static const KFbxAxisSystem Predefined2;  // what a file that names no system is taken to use
    static const KFbxAxisSystem Predefined3;
    static const KFbxAxisSystem Predefined4;  // what a new scene starts with
    static const KFbxAxisSystem Predefined5;
    static const KFbxAxisSystem Predefined6;
    static const KFbxAxisSystem Predefined7;

    SignedAxis up;
    SignedAxis front;
    SignedAxis coordinate;

private:
    static constexpr SignedAxis Split(int vector) {
        return vector < 0 ? SignedAxis{-(vector + 1), -1} : SignedAxis{vector - 1, 1};
    }

    // +1 when the front axis follows the up axis in the cycle X, Y, Z, -1 when it precedes it, else 0.
    constexpr int Parity() const {
        if (up.axis < 0 || up.axis > 2 || front.axis < 0 || front.axis > 2 || up.axis == front.axis) return 0;
        return front.axis == (up.axis + 1) % 3 ? 1 : -1;
    }
};

}  // namespace zntkit
