#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/core/memory.h"

namespace zntkit {
class Allowance;
class KFbxMesh;
}  // namespace zntkit

namespace zntkit::loader {

// How the polygons of a mesh are cut into triangles. A polygon that is convex in the plane of its normal fans
// out from its first corner: seen in that plane, it turns once around, no corner folds straight back, and
// none bends back by more than rounding its points to floats could make it. Any other is cut ear by ear, so
// that no triangle leaves it; its triangles keep its winding, and so face as it does. Either way a polygon of
// n corners gives n - 2 triangles. A corner that repeats the one before it, by its point or its position,
// bends neither way: it gets a triangle without area and takes no part in the cutting. So does one that the
// cutting leaves next to a corner at its place, or between two corners at one place, as where a polygon
// touches itself at a corner.
//
// Cutting charges its work to an allowance that the polygons of a whole file share. Once that is spent, what
// is left of the polygon being cut fans out from the corner after its last ear, or from its first corner when
// it had none yet, and every later polygon fans.
//
// The cuts are made once, from the points as they are then: a vertex cache that moves the points later must
// not change which corners make a triangle, since the records keep what the corners brought.
class MeshTriangulation {
public:
    // Every polygon a fan.
    MeshTriangulation() = default;
    MeshTriangulation(const KFbxMesh& mesh, Allowance& clipping);

    bool IsAllFans() const { return cuts_.empty(); }

    // visit(a, b, c) with the positions, within the polygon, of the corners of each of its `size` - 2
    // triangles.
    template <typename Visit>
    void ForEachTriangle(int polygon, int size, Visit visit) const {
        // Most meshes are all fans, and their polygons needn't look for a cut.
        if (const Cut* cut = IsAllFans() ? nullptr : FindCut(polygon)) {
            const std::uint32_t* corner = corners_.data() + cut->first;
            for (int triangle = 2; triangle < size; ++triangle, corner += 3) {
                visit(static_cast<int>(corner[0]), static_cast<int>(corner[1]), static_cast<int>(corner[2]));
            }
            return;
        }
        for (int last = 2; last < size; ++last) {
            visit(0, last - 1, last);
        }
    }

private:
    struct Cut {
        int polygon;
        // Where its triangles start in corners_.
        std::size_t first;
    };

    const Cut* FindCut(int polygon) const;

    HookVector<Cut> cuts_;  // by polygon
    HookVector<std::uint32_t> corners_;
};

}  // namespace zntkit::loader
