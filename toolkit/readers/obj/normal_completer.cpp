/*
 * Splits a group's faces into runs of equal smoothing group and fills in the missing normals run
 * by run. Flat runs are handled face by face, the others through a table of sums per position that
 * is emptied after each run. New normals go to the end of the shared list, so the indices that
 * corners already hold stay valid.
 */
#include "toolkit/readers/obj/normal_completer.h"

#include <algorithm>

namespace zntkit::obj {
namespace {

bool LacksNormal(std::span<const Corner> corners) {
    return std::any_of(corners.begin(), corners.end(),
                       [](const Corner& corner) { return corner.normal == kAbsent; });
}

}  // namespace

void NormalCompleter::Complete(KFbxObjGroup& group) {
    if (group.all_have_normals) return;
    for (auto first = group.faces.begin(); first != group.faces.end();) {
        const std::uint32_t smoothing_group = first->smoothing_group;
        // The search starts at the run's own first face, so a run is never empty and the loop
        // advances.
        const auto last = std::find_if(first, group.faces.end(), [smoothing_group](const KFbxObjFace& face) {
            return face.smoothing_group != smoothing_group;
        });
        if (smoothing_group == KFbxObjFace::kFlat) {
            Flatten(group, {first, last});
        } else {
            Smooth(group, {first, last});
        }
        first = last;
    }
    group.all_have_normals = true;
}

void NormalCompleter::Flatten(KFbxObjGroup& group, std::span<const KFbxObjFace> faces) {
    for (const KFbxObjFace& face : faces) {
        const std::span<Corner> corners = group.CornersOf(face);
        // One missing normal is enough to replace those at all corners of the face.
        if (!LacksNormal(corners)) continue;
        const int normal = AddNormal(GetFaceNormal(corners));
        for (Corner& corner : corners)
            corner.normal = normal;
    }
}

void NormalCompleter::Smooth(KFbxObjGroup& group, std::span<const KFbxObjFace> faces) {
    // Only entries added here are filled; older ones are already absent, thanks to the reset
    // below.
    sum_at_position_.resize(vertices_.positions.size(), kAbsent);
    for (const KFbxObjFace& face : faces) {
        const std::span<const Corner> corners = group.CornersOf(face);
        const KFbxVector4 face_normal = GetFaceNormal(corners);
        // Face normals have unit length, so a face's size carries no weight: (0,0,1) and (1,0,0)
        // sum to (1,0,1), about (0.71,0,0.71) once normalized.
        for (const Corner& corner : corners)
            SumAt(corner.position).vector +=
                corner.normal == kAbsent ? face_normal : vertices_.normals[corner.normal];
    }

    // A second pass, since a sum is complete only after all faces of the run.
    for (const KFbxObjFace& face : faces) {
        for (Corner& corner : group.CornersOf(face)) {
            if (corner.normal != kAbsent) continue;
            Sum& sum = SumAt(corner.position);
            if (sum.normal == kAbsent) sum.normal = AddNormal(KFbxVector4NormalizedXYZ(sum.vector));
            corner.normal = sum.normal;
        }
    }

    // Clears just the entries this run used.
    for (const Sum& sum : sums_)
        sum_at_position_[sum.position] = kAbsent;
    sums_.clear();
}

NormalCompleter::Sum& NormalCompleter::SumAt(int position) {
    int& index = sum_at_position_[position];
    if (index == kAbsent) {
        index = static_cast<int>(sums_.size());
        sums_.push_back({position});
    }
    return sums_[index];
}

KFbxVector4 NormalCompleter::GetFaceNormal(std::span<const Corner> corners) const {
    // Only the first three corners count, however many the face has.
    const auto point = [&](int corner) { return vertices_.positions[corners[corner].position]; };
    return KFbxVector4NormalizedXYZ((point(1) - point(0)).CrossProduct(point(2) - point(0)));
}

int NormalCompleter::AddNormal(const KFbxVector4& normal) {
    vertices_.normals.push_back(normal);
    return static_cast<int>(vertices_.normals.size() - 1);
}

}  // namespace zntkit::obj
