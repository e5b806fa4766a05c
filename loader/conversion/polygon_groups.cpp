/*
 * Gives the polygons of a mesh group numbers by their material and counts the triangles of each
 * group. The constructor does all the sorting, through a chooser that looks up the material
 * element once; later walks over corners and triangles only read the stored groups.
 */
#include "loader/conversion/polygon_groups.h"

#include <algorithm>

#include "toolkit/core/numbers.h"

namespace zntkit::loader {
namespace {

// Reads a polygon's group from the material element of layer 0.
class GroupChooser {
public:
    GroupChooser(const KFbxMesh& mesh, int last_group) : last_group_{last_group} {
        const KFbxLayerElementMaterial* element =
            mesh.GetLayer(0) ? mesh.GetLayer(0)->GetMaterials() : nullptr;
        if (!element) return;
        mapping_ = element->GetMappingMode();
        reference_ = element->GetReferenceMode();
        indices_ = element->GetIndices();
    }

    // With 3 materials the groups are 0 to 3, so material 7 lands in 3, the group for no material,
    // while -1 lands in 0.
    int operator()(int polygon) const { return std::clamp(GetMaterial(polygon), 0, last_group_); }

private:
    int GetMaterial(int polygon) const {
        if (mapping_ == KFbxLayerElementMappingMode::kAllSame) return 0;
        if (mapping_ != KFbxLayerElementMappingMode::kByPolygon) return last_group_;
        if (reference_ == KFbxLayerElementReferenceMode::kDirect) return polygon;
        const bool listed = reference_ == KFbxLayerElementReferenceMode::kIndexToDirect &&
                            IsValidIndex(polygon, indices_.size());
        return listed ? indices_[polygon] : last_group_;
    }

    int last_group_;
    // Stays so for a mesh without a material element, which sends its polygons to the last group.
    KFbxLayerElementMappingMode mapping_ = KFbxLayerElementMappingMode::kNone;
    KFbxLayerElementReferenceMode reference_ = KFbxLayerElementReferenceMode::kDirect;
    std::span<const int> indices_;
};

}  // namespace

PolygonGroups::PolygonGroups(const KFbxMesh& mesh, int material_count)
    : polygons_{mesh.GetPolygons()},
      polygon_vertices_{mesh.GetPolygonVertices()},
      group_of_(polygons_.size(), kNoGroup),
      triangle_counts_(material_count + 1) {
    const GroupChooser choose_group{mesh, material_count};
    const auto exists = [count = mesh.ControlPoints().size()](int point) {
        return IsValidIndex(point, count);
    };
    for (int polygon = 0; polygon < static_cast<int>(polygons_.size()); ++polygon) {
        const auto corners = polygon_vertices_.subspan(polygons_[polygon].start, polygons_[polygon].size);
        // A skipped polygon keeps kNoGroup, which the later walks pass over, and adds no triangles
        // to the counts.
        if (!std::all_of(corners.begin(), corners.end(), exists)) continue;
        group_of_[polygon] = choose_group(polygon);
        // Five corners give 3 triangles. The floor of 0 keeps a polygon of one corner or none from
        // wrapping the unsigned count.
        triangle_counts_[group_of_[polygon]] += std::max(polygons_[polygon].size - 2, 0);
    }
}

}  // namespace zntkit::loader
