#pragma once

#include <cstddef>
#include <cstdio>

#include "toolkit/core/limits.h"
#include "toolkit/readers/obj/model.h"

namespace zntkit::obj {

// Reads the statements from the file's position to its end. False, with what came before kept in the model,
// for a vertex that lacks numbers, a surface of no type, a read error, and a line or statement longer than
// `most_line_length`, which also leaves a warning.
bool Parse(std::FILE* file, MaterialLibrary& materials, Model& model,
           std::size_t most_line_length = limits::kMaxLineLength);

}  // namespace zntkit::obj
