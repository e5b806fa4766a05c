#pragma once

namespace zntkit {

// This folder's share of RegisterSceneClasses.
void RegisterGeometryClasses();

}  // namespace zntkit
