#pragma once

#include <cstdio>

#include "toolkit/readers/obj/model.h"

namespace zntkit::obj {

// Reads the statements from the file's position to its end. False, with what came before kept in the model,
// for a vertex that lacks numbers, a surface of no type and a read error.
bool Parse(std::FILE* file, MaterialLibrary& materials, Model& model);

}  // namespace zntkit::obj
