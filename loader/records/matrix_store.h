#pragma once

#include <list>

#include "toolkit/core/memory.h"

namespace zntkit::loader {

// Owns the text points' matrices, which every copy of a frame shares for as long as the loader lives.
using MatrixStore = std::list<HookVector<float>>;

}  // namespace zntkit::loader
