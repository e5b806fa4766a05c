#pragma once

namespace zntkit {

// Makes the classes of the scene layer, geometry included, and of the layers below available to managers
// created from now on. Any thread may call it, any number of times.
void RegisterSceneClasses();

}  // namespace zntkit
