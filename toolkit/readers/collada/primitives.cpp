/*
 * Turns the polygon elements of a mesh into one list of polygons and one list of corners, which
 * the mesh adopts at the end. For each element, PolygonList finds the stride from the inputs,
 * reads the index lists, cuts them into polygons and copies the control point index of each
 * corner. Polygons and corners are numbered across all the elements, and each Primitive records
 * its own range, so that its remaining indices can be matched to the mesh later. Any failure stops
 * the import before the mesh is given polygons.
 */
#include "toolkit/readers/collada/primitives.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"

namespace zntkit::collada {
namespace {

// So that an array can hold a normal for each.
constexpr std::size_t kMaxCornerCount = limits::kMaxArrayBytes / sizeof(KFbxVector4);

// Gathers the polygons of one mesh.
class PolygonList {
public:
    PolygonList(Context& context, KFbxMesh& mesh) : context_(context), mesh_(mesh) {}

    // The steps depend on each other: the lists are divided by the stride from ReadInputs, the
    // sizes of a "polylist" are checked against the indices from ReadLists, and AddCorners needs
    // the final corner count.
    bool Add(Primitive& primitive) {
        XmlNode vertex_input;
        if (!ReadInputs(primitive, vertex_input)) return false;

        primitive.first_polygon = static_cast<int>(polygons_.size());
        primitive.first_corner = corner_count_;
        if (!ReadLists(primitive)) return false;
        if (primitive.element.Name() == "polylist" && !AddCountedPolygons(primitive)) return false;
        primitive.polygon_count = static_cast<int>(polygons_.size()) - primitive.first_polygon;
        primitive.corner_count = corner_count_ - primitive.first_corner;
        return AddCorners(primitive, vertex_input);
    }

    // Moves the lists out, so it is called once, after the last Add.
    bool Store() { return mesh_.AdoptPolygons(std::move(polygons_), std::move(corners_)); }

private:
    bool ReadInputs(Primitive& primitive, XmlNode& vertex_input) const {
        for (const XmlNode input : primitive.element.Children("input")) {
            const int offset = DaeGetOffset(input);
            if (offset < 0) return context_.report.AddError("Invalid offset in <input>: ", offset);
            // The stride is the highest offset plus one, as inputs may share an offset: offsets 0,
            // 1, 1 and 2 give 3 indices per corner.
            primitive.stride = std::max(primitive.stride, static_cast<std::size_t>(offset) + 1);
            if (input.AttributeOr("semantic") == "VERTEX") vertex_input = input;
        }
        return vertex_input || context_.report.AddError("No vertices defined in mesh ");
    }

    // What is left of a list after its last whole corner, or triangle, is dropped.
    bool ReadLists(Primitive& primitive) {
        const std::string_view kind = primitive.element.Name();
        HookVector<int>& indices = primitive.indices;
        for (const XmlNode list : primitive.element.Children("p")) {
            const std::string_view text = list.Text();
            // Several lists share one array, and this one's indices begin here.
            const std::size_t start = indices.size();
            // Room for the shortest indices there are; what longer ones leave unused is never touched.
            if (start == 0) indices.reserve(text.size() / 2 + 1);
            DaeParseInts(text, indices);

            std::size_t corners = (indices.size() - start) / primitive.stride;
            // An empty list passes, and in "polygons" it still adds a polygon, of size 0. With a
            // stride of 3, a list of 2 indices is refused.
            if (corners == 0 && indices.size() > start) {
                return context_.report.AddError("<p> is too short for the offsets of its inputs");
            }
            // Checked before the corners are added, so that the int counts below cannot overflow.
            if (primitive.first_corner + indices.size() / primitive.stride > kMaxCornerCount) {
                return context_.report.AddError("Too many vertices defined in mesh");
            }
            if (kind == "triangles") {
                // With a stride of 2, 15 indices hold 7 whole corners; 6 of them are kept, which
                // makes 2 triangles and 12 indices.
                corners -= corners % 3;
                AddPolygons(corners / 3, 3);
            } else if (kind == "polygons") {
                AddPolygons(1, static_cast<int>(corners));
            }
            // Cutting the remainder keeps the next list aligned to the stride, on which GetIndex
            // relies.
            indices.resize(start + corners * primitive.stride);
        }
        return true;
    }

    bool AddCountedPolygons(const Primitive& primitive) {
        HookVector<int> sizes;
        DaeParseInts(primitive.element.Child("vcount").Text(), sizes);
        int corners_left = static_cast<int>(primitive.indices.size() / primitive.stride);
        const auto refuse = [this] {
            return context_.report.AddError("<vcount> does not match <p> in <polylist>");
        };
        // Sizes may use fewer corners than there are: of 10 corners, sizes 4 and 3 take 7, and the
        // last 3 belong to no polygon.
        if (sizes.empty() && corners_left > 0) return refuse();
        for (const int size : sizes) {
            // Comparing with what is left, not with the total, keeps the sum of the sizes within
            // the indices read.
            if (size < 0 || size > corners_left) return refuse();
            corners_left -= size;
            AddPolygons(1, size);
        }
        return true;
    }

    void AddPolygons(std::size_t count, int size) {
        // Only the first batch reserves; an exact reservation on every call could force a
        // reallocation each time.
        if (polygons_.empty()) polygons_.reserve(count);
        for (; count > 0; --count) {
            // A polygon is stored as its first corner and its size, so three triangles in an empty
            // list start at 0, 3 and 6.
            polygons_.push_back({corner_count_, size});
            corner_count_ += size;
        }
    }

    bool AddCorners(const Primitive& primitive, XmlNode vertex_input) {
        const int offset = DaeGetOffset(vertex_input);
        const int point_count = mesh_.GetControlPointsCount();
        // Grows the list to cover this primitive's polygons; corners of earlier ones keep their
        // places.
        corners_.resize(corner_count_);
        for (int corner = 0; corner < primitive.corner_count; ++corner) {
            const int point = primitive.GetIndex(corner, offset);
            // Every corner is checked here, so the mesh is handed only indices of control points
            // it has.
            if (!IsValidIndex(point, point_count)) return RefuseIndex(context_, vertex_input, point);
            corners_[primitive.first_corner + corner] = point;
        }
        return true;
    }

    Context& context_;
    KFbxMesh& mesh_;
    HookVector<KFbxMeshPolygon> polygons_;
    HookVector<int> corners_;
    int corner_count_ = 0;  // of `polygons_`
};

}  // namespace

bool ImportPrimitives(Context& context, XmlNode mesh_element, KFbxMesh& mesh,
                      HookVector<Primitive>& primitives) {
    PolygonList polygons(context, mesh);
    for (const std::string_view kind : {"polygons", "polylist", "triangles"}) {
        for (const XmlNode element : mesh_element.Children(kind)) {
            Primitive& primitive = primitives.emplace_back();
            primitive.element = element;
            if (!polygons.Add(primitive)) return false;
        }
    }
    // Not reached after a failed Add, which leaves the gathered polygons unused.
    return polygons.Store();
}

bool RefuseIndex(Context& context, XmlNode input, int index) {
    return context.report.AddError("index ", index,
                                   " is out of range for <source>: ", input.AttributeOr("source"));
}

}  // namespace zntkit::collada
