#pragma once

namespace zntkit {

// Makes the classes of this layer available to managers. Any thread may call it, any number of times.
void RegisterAnimationClasses();

}  // namespace zntkit
