/*
 * Turns the grids of a shape into a 3DS scene: ToMesh packs a grid's flat lists of numbers into
 * tuples, and Write3ds gathers one object and one node for each mesh before SceneFile joins them.
 */
#include "bench/models/writers.h"
#include "tests/support/studio_builder.h"

namespace zntbench {
namespace {

using namespace zntkit::test::studio;

constexpr std::size_t kSmoothingGroups = 4;

// The length of `numbers` must be a multiple of kSize, since the loop visits each number: with
// kSize 3, number 4 of 6 lands in tuples[1][1].
template <typename Number, std::size_t kSize, typename Source>
std::vector<std::array<Number, kSize>> Tuples(const std::vector<Source>& numbers) {
    std::vector<std::array<Number, kSize>> tuples(numbers.size() / kSize);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        tuples[i / kSize][i % kSize] = static_cast<Number>(numbers[i]);
    }
    return tuples;
}

// The smoothing groups lie in bands across the grid.
Mesh ToMesh(const Grid& grid) {
    Mesh mesh{grid.name, Tuples<float, 3>(grid.positions), Tuples<Word, 3>(grid.corners),
              Tuples<float, 2>(grid.uvs)};
    for (std::size_t face = 0; face < mesh.faces.size(); ++face) {
        // The multiplication and division come before the shift: face 5 of 8 gives 5 * 4 / 8 = 2,
        // so its group is bit 2, the value 4.
        mesh.smoothing.push_back(Dword{1} << face * kSmoothingGroups / mesh.faces.size());
    }
    return mesh;
}

}  // namespace

std::string Write3ds(const Shape& shape) {
    const std::string at_rest = Track<Point>(POS_TRACK_TAG, {{0, {0, 0, 0}}}) +
                                Track<Turn>(ROT_TRACK_TAG, {{0, {0, 0, 0, 1}}}) +
                                Track<Point>(SCL_TRACK_TAG, {{0, {1, 1, 1}}});
    std::string objects = Material("Paint");
    std::string nodes;
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        const Grid grid{shape, mesh};
        objects += ToMesh(grid).Paint("Paint").Bytes();
        nodes += Node(OBJECT_NODE_TAG, grid.name, mesh, kNoParent, at_rest);
    }
    return SceneFile(objects, nodes);
}

}  // namespace zntbench
