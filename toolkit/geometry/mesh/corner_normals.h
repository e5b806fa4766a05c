#pragma once

#include <span>

#include "toolkit/geometry/layers/elements.h"

namespace zntkit {

// Finds the normals of a mesh's corners in a normal element, without a lock per corner. Valid while the
// element's arrays keep their counts.
class CornerNormals {
public:
    // Without an element, no corner has a normal.
    explicit CornerNormals(const KFbxLayerElementNormal* element) {
        if (!element) return;
        mapping_ = element->GetMappingMode();
        indexed_ = element->GetReferenceMode() != KFbxLayerElementReferenceMode::kDirect;
        normals_ = element->GetDirectArray().GetItems();
        indices_ = element->GetIndices();
    }

    // `polygon_vertex` counts through the whole mesh. A normal that is missing reads as zero when mapped by
    // control point or polygon; by polygon vertex, and under any other mapping, `normal` stays as it is.
    void Get(int polygon, int polygon_vertex, int control_point, KFbxVector4& normal) const {
        switch (mapping_) {
            case KFbxLayerElementMappingMode::kByPolygonVertex: normal = Find(polygon_vertex, normal); break;
            case KFbxLayerElementMappingMode::kByControlPoint:
                normal = Find(control_point, kZeroVector);
                break;
            case KFbxLayerElementMappingMode::kByPolygon: normal = Find(polygon, kZeroVector); break;
            default: break;
        }
    }

    KFbxLayerElementMappingMode GetMappingMode() const { return mapping_; }

private:
    KFbxVector4 Find(int position, const KFbxVector4& fallback) const {
        // A negative index turns into one past any array.
        auto index = static_cast<std::size_t>(position);
        if (indexed_) {
            if (index >= indices_.size()) return fallback;
            index = static_cast<std::size_t>(indices_[index]);
        }
        return index < normals_.size() ? normals_[index] : fallback;
    }

    KFbxLayerElementMappingMode mapping_ = KFbxLayerElementMappingMode::kNone;
    bool indexed_ = false;
    std::span<const KFbxVector4> normals_;
    std::span<const int> indices_;
};

}  // namespace zntkit
