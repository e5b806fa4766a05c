// The least that any loader must do, in seconds. Memory is fresh and comes from the library's own allocator,
// huge pages included.
#pragma once

#include <string>

#include "bench/models/grid.h"

namespace zntbench {

// Those of the mesh records and the triangles, in the group layout.
std::uint64_t FrameBytes(const Shape& shape);

// Each reads the file, decodes it once and writes the frame's bytes once.
double TextFloor(const std::string& path, const Shape& shape);       // converts every number
double XmlFloor(const std::string& path, const Shape& shape);        // also has libxml2 parse it
double BinaryFbxFloor(const std::string& path, const Shape& shape);  // walks the records, inflates the arrays
double PlainFloor(const std::string& path, const Shape& shape);      // has nothing to decode

double ReadFloor(const std::string& path);
double CopyFloor(const Shape& shape);

// For one sample: reads it and writes the positions into vertices that exist.
double Pc2Floor(const std::string& path, const Shape& shape);

}  // namespace zntbench
