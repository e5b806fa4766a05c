// What a host asks of the built library, in seconds. Each checks that the frames are those of the shape.
#pragma once

#include <string>

#include "bench/models/grid.h"

namespace zntbench {

// From a new loader to its first frame.
double TimeLoad(const std::string& path, const Shape& shape);

// From a new loader to its first frame, of that many meshes of one triangle each.
double TimeLoadOfTriangles(const std::string& path, int meshes);

// From a new loader to its first frame, of one mesh of one polygon of that many corners.
double TimeLoadOfPolygon(const std::string& path, int corners);

// The load, ten frames and the release.
double TimeLifetime(const std::string& path, const Shape& shape);

// One frame at a new time.
double TimeFrame(const std::string& path, const Shape& shape);
double TimePc2Frame(const std::string& path, const Shape& shape);

double TimeClone(const std::string& path, const Shape& shape);

void WriteCacheFile(const std::string& model_path, const Shape& shape);
double TimeCacheLoad(const std::string& model_path, const Shape& shape);

}  // namespace zntbench
