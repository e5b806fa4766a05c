/*
 * Fills a grid row by row: each pass of the inner loop adds one point with its position, normal
 * and UV and, short of the last row and column, the two triangles of the cell that begins there.
 */
#include "bench/models/grid.h"

#include <cmath>

namespace zntbench {
namespace {

void AppendRounded(std::vector<double>& numbers, std::initializer_list<double> values) {
    for (const double value : values) {
        numbers.push_back(std::round(value * 1e6) / 1e6);
    }
}

}  // namespace

Grid::Grid(const Shape& shape, int mesh) : name{"Grid" + std::to_string(mesh)} {
    for (int row = 0; row <= shape.rows; ++row) {
        for (int column = 0; column <= shape.columns; ++column) {
            const double u = 1.0 * column / shape.columns;
            const double v = 1.0 * row / shape.rows;
            const double x = 10 * (mesh + u) + 0.01 * std::sin(row + column);
            const double y = 10 * v + 0.01 * std::cos(row - column);
            // The slopes are the derivatives of the height sin(x) * cos(y), so (-slope_x,
            // -slope_y, 1) is at right angles to the surface.
            const double slope_x = std::cos(x) * std::cos(y);
            const double slope_y = -std::sin(x) * std::sin(y);
            const double length = std::hypot(slope_x, slope_y, 1.0);
            AppendRounded(positions, {x, y, std::sin(x) * std::cos(y)});
            AppendRounded(normals, {-slope_x / length, -slope_y / length, 1 / length});
            AppendRounded(uvs, {x / 10 - mesh, y / 10});
            if (row == shape.rows || column == shape.columns) continue;

            // With 10 columns, row 1 and column 2 give 13 here and 24 above, so the triangles are
            // 13, 14, 25 and 13, 25, 24.
            const int here = row * (shape.columns + 1) + column;
            const int above = here + shape.columns + 1;
            corners.insert(corners.end(), {here, here + 1, above + 1, here, above + 1, above});
        }
    }
}

}  // namespace zntbench
