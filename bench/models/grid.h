#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zntbench {

// A model of equal meshes side by side that share one material. Each is a rippled grid, two triangles a cell.
struct Shape {
    int meshes;
    int columns;
    int rows;
    bool animated = false;  // where the format is FBX

    int PointsPerMesh() const { return (columns + 1) * (rows + 1); }
    int TrianglesPerMesh() const { return 2 * columns * rows; }
    std::uint64_t Triangles() const { return std::uint64_t{1} * meshes * TrianglesPerMesh(); }
};

// One mesh of a shape, with a position, a normal and a UV for each point. Every number has six decimals, as
// exporters print them.
struct Grid {
    Grid(const Shape& shape, int mesh);

    std::string name;
    std::vector<double> positions;
    std::vector<double> normals;
    std::vector<double> uvs;
    std::vector<int> corners;  // the three points of each triangle
};

}  // namespace zntbench
