#pragma once

#include <list>
#include <vector>

namespace zntkit::loader {

// Owns the text points' matrices, which every copy of a frame shares for as long as the loader lives.
using MatrixStore = std::list<std::vector<float>>;

}  // namespace zntkit::loader
