#pragma once

#include "toolkit/readers/obj/model.h"

namespace zntkit {

class KFbxNode;

namespace obj {

// Gives the node a NURBS surface and its material. False, with the node untouched, unless the surface is a
// rational B-spline whose degrees, knots and control points agree.
bool BuildSurface(const KFbxObjSurface& surface, const VertexLists& vertices, KFbxNode& node);

}  // namespace obj
}  // namespace zntkit
