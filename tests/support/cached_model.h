#pragma once

#include <string>

namespace zntkit::test {

inline constexpr int kCachedPointCount = 3;
inline constexpr char kCachedChannel[] = "cloth";

// An FBX file with one triangle, which the point cache of that name moves.
std::string CachedModel(const std::string& cache_name);

}  // namespace zntkit::test
