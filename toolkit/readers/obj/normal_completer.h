#pragma once

#include <span>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/readers/obj/model.h"

namespace zntkit::obj {

// Gives a normal to every corner that has none, adding the new ones to the vertex lists. A flat face gets its
// own normal at all corners; within a smoothing group, the corners at one position get their mean.
class NormalCompleter {
public:
    explicit NormalCompleter(VertexLists& vertices) : vertices_(vertices) {}

    // The faces must be sorted by smoothing group.
    void Complete(KFbxObjGroup& group);

private:
    struct Sum {
        int position;
        KFbxVector4 vector = {};
        int normal = kAbsent;
    };

    void Flatten(KFbxObjGroup& group, std::span<const KFbxObjFace> faces);
    void Smooth(KFbxObjGroup& group, std::span<const KFbxObjFace> faces);
    Sum& SumAt(int position);
    KFbxVector4 GetFaceNormal(std::span<const Corner> corners) const;
    int AddNormal(const KFbxVector4& normal);

    VertexLists& vertices_;
    // Of one smoothing group. The index is kept between them, since making it takes time for all positions.
    HookVector<Sum> sums_;
    HookVector<int> sum_at_position_;
};

}  // namespace zntkit::obj
