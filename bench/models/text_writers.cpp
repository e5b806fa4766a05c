/*
 * Writes OBJ and COLLADA models as text. For OBJ, the lines of each grid follow one another in a
 * single run of points, and the special shapes (groups, notched circle, comb) list their points
 * first and their faces after them. For COLLADA, geometries and nodes are gathered apart and
 * ColladaDocument puts them into their libraries. The parts of a COLLADA file find each other by
 * ids made of the grid's name and a suffix, so a suffix has to change in all its places at once.
 */
#include <span>

#include "bench/models/writers.h"
#include "tests/support/colliding_places.h"
#include "toolkit/core/numbers.h"

namespace zntbench {
namespace {

// A space goes before each number, so the result can follow an OBJ keyword directly.
std::string Numbers(std::span<const double> numbers) {
    std::string text;
    for (const double number : numbers) {
        (text += ' ') += zntkit::FormatFixed(number, 6);
    }
    return text;
}

// The length of `numbers` must be a multiple of `per_line`, or the last subspan would reach past
// the end.
std::string ObjLines(const std::string& keyword, std::span<const double> numbers, std::size_t per_line) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); i += per_line) {
        text += keyword + Numbers(numbers.subspan(i, per_line)) + '\n';
    }
    return text;
}

std::string ObjFaces(std::span<const int> corners, int first_point) {
    std::string text;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // One index serves for position, UV and normal, because a grid has one of each for every
        // point. With first_point 1, corners 0, 1, 12 print as "f 1/1/1 2/2/2 13/13/13".
        const std::string point = std::to_string(first_point + corners[i]);
        text += (i % 3 == 0 ? "f " : "") + point + '/' + point + '/' + point + (i % 3 == 2 ? '\n' : ' ');
    }
    return text;
}

// `axes` has one letter for each number of an item.
std::string ColladaSource(const std::string& id, std::span<const double> numbers, std::string_view axes) {
    // The array counts single numbers and the accessor counts items: 12 numbers with axes "XYZ"
    // give count 12 for the array, then count 4 and stride 3.
    std::string text = "<source id='" + id + "'><float_array id='" + id + "-array' count='" +
                       std::to_string(numbers.size()) + "'>" + Numbers(numbers) +
                       "</float_array>\n<technique_common><accessor source='#" + id + "-array' count='" +
                       std::to_string(numbers.size() / axes.size()) + "' stride='" +
                       std::to_string(axes.size()) + "'>";
    for (const char axis : axes) {
        text += std::string{"<param name='"} + axis + "' type='float'/>";
    }
    return text + "</accessor></technique_common></source>\n";
}

std::string ColladaTriangles(const Grid& grid) {
    std::string text = "<triangles material='Paint' count='" + std::to_string(grid.corners.size() / 3) + "'>";
    text += "<input semantic='VERTEX' offset='0' source='#" + grid.name + "-vertices'/>";
    text += "<input semantic='NORMAL' offset='1' source='#" + grid.name + "-normals'/>";
    text += "<input semantic='TEXCOORD' offset='2' set='0' source='#" + grid.name + "-uvs'/>\n<p>";
    for (const int corner : grid.corners) {
        // The three inputs have offsets of their own, so a corner needs an index for each: corner
        // 5 prints as "5 5 5 ".
        const std::string point = std::to_string(corner) + ' ';
        text += point + point + point;
    }
    return text + "</p></triangles>\n";
}

std::string ColladaGeometry(const Grid& grid) {
    return "<geometry id='" + grid.name + "-mesh'><mesh>\n" +
           ColladaSource(grid.name + "-positions", grid.positions, "XYZ") +
           ColladaSource(grid.name + "-normals", grid.normals, "XYZ") +
           ColladaSource(grid.name + "-uvs", grid.uvs, "ST") + "<vertices id='" + grid.name +
           "-vertices'><input semantic='POSITION' source='#" + grid.name + "-positions'/></vertices>\n" +
           ColladaTriangles(grid) + "</mesh></geometry>\n";
}

// `geometry` is the grid's name without the "-mesh" suffix. It is apart from `name` so that many
// nodes can show one geometry.
std::string ColladaNode(const std::string& name, const std::string& geometry) {
    return "<node id='" + name + "' name='" + name + "'><instance_geometry url='#" + geometry +
           "-mesh'><bind_material><technique_common><instance_material symbol='Paint' target='#Paint'/>"
           "</technique_common></bind_material></instance_geometry></node>\n";
}

constexpr char kColladaOpening[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Y_UP</up_axis></asset>
<library_effects><effect id="Matte"><profile_COMMON><technique sid="common">
<lambert><diffuse><color>1 0.5 0 1</color></diffuse></lambert>
</technique></profile_COMMON></effect></library_effects>
<library_materials><material id="Paint" name="Paint"><instance_effect url="#Matte"/></material></library_materials>
)";

std::string ColladaDocument(const std::string& geometries, const std::string& nodes) {
    // The parentheses make a std::string first; without them this would add an array of characters
    // to a literal, which doesn't compile.
    return kColladaOpening + ("<library_geometries>\n" + geometries + "</library_geometries>\n") +
           "<library_visual_scenes><visual_scene id='Scene'>\n" + nodes +
           "</visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url='#Scene'/></scene></COLLADA>\n";
}

}  // namespace

std::string WriteObj(const Shape& shape) {
    std::string text;
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        const Grid grid{shape, mesh};
        text +=
            ObjLines("v", grid.positions, 3) + ObjLines("vt", grid.uvs, 2) + ObjLines("vn", grid.normals, 3);
        // OBJ counts points from 1 through the whole file, not from each group. With 121 points
        // per mesh, the faces of mesh 1 start from point 122.
        text +=
            "g " + grid.name + "\nusemtl Paint\n" + ObjFaces(grid.corners, 1 + mesh * shape.PointsPerMesh());
    }
    return text;
}

std::string WriteObjGroups(int groups) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int group = 0; group < groups; ++group) {
        text += "g group" + std::to_string(group) + "\nf 1 2 3\n";
    }
    return text;
}

std::string WriteObjNotchedCircle(int corners, bool crafted) {
    std::string text;
    for (const zntkit::test::PlanePoint p : zntkit::test::NotchedCircle(corners, crafted)) {
        // Six decimals, as in Numbers, could round the points away from the exact places that the
        // test needs.
        text += "v " + zntkit::FormatShortest(p.x) + ' ' + zntkit::FormatShortest(p.y) + " 0\n";
    }
    // The face names points 1 to `corners`, so NotchedCircle has to give that many.
    text += 'f';
    for (int corner = 1; corner <= corners; ++corner) {
        text += ' ' + std::to_string(corner);
    }
    return text + '\n';
}

std::string WriteObjComb(int teeth) {
    const auto point = [](int x, int y) {
        return "v " + std::to_string(x) + ' ' + std::to_string(y) + " 0\n";
    };
    const int length = 3 * teeth + 5;
    std::string text = point(0, 0) + point(length, 0) + point(length, 10);
    // The outline runs along the bottom, up the right side and back over the teeth from right to
    // left, so it doesn't cross itself. Two teeth give a bar 11 long, with teeth from 5 to 6 and
    // then from 2 to 3.
    for (int tooth = teeth - 1; tooth >= 0; --tooth) {
        const int left = 3 * tooth + 2;
        text += point(left + 1, 10) + point(left + 1, 20) + point(left, 20) + point(left, 10);
    }
    text += point(0, 10) + 'f';
    // Three points come before the teeth, four with each tooth and one after them: 12 corners for
    // two teeth. A change to the outline must change this count too.
    for (int corner = 1; corner <= 4 * teeth + 4; ++corner) {
        text += ' ' + std::to_string(corner);
    }
    return text + '\n';
}

std::string WriteCollada(const Shape& shape) {
    std::string geometries;
    std::string nodes;
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        const Grid grid{shape, mesh};
        geometries += ColladaGeometry(grid);
        nodes += ColladaNode(grid.name, grid.name);
    }
    return ColladaDocument(geometries, nodes);
}

std::string WriteColladaInstances(const Shape& shape) {
    // The geometry is built once, outside the loop, so the file grows by just a node for each
    // further mesh.
    const Grid grid{shape, 0};
    std::string nodes;
    for (int mesh = 0; mesh < shape.meshes; ++mesh) {
        nodes += ColladaNode("Node" + std::to_string(mesh), grid.name);
    }
    return ColladaDocument(ColladaGeometry(grid), nodes);
}

}  // namespace zntbench
