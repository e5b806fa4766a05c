#pragma once

namespace zntkit {

// The basis of one direction of a patch.
enum class KFbxPatchType { kBezier = 0, kBezierQuadric = 1, kCardinal = 2, kBSpline = 3, kLinear = 4 };

// As model files name the types, by code.
inline constexpr const char* kPatchTypeNames[] = {"Bezier", "BezierQuadric", "Cardinal", "BSpline", "Linear"};

}  // namespace zntkit
