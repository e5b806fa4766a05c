// Rearranging the items of layer elements, whatever their type.
#pragma once

#include <span>

#include "toolkit/geometry/layers/layer.h"

namespace zntkit {

// Calls visit(element, kind) for each element of the layer. A UV set comes with the kind of its channel, the
// default one with kUV.
template <class Visit>
void ForEachElement(const KFbxLayer& layer, Visit visit) {
    for (int code = 1; code < kLayerElementKindCount; ++code) {
        const auto kind = static_cast<KFbxLayerElementKind>(code);
        if (KFbxLayerElement* element = layer.GetLayerElementOfType(kind)) visit(*element, kind);
        KFbxLayerElement* uvs = kind != KFbxLayerElementKind::kDiffuseTextures ? layer.GetUVs(kind) : nullptr;
        if (uvs) visit(*uvs, kind);
    }
}

// Afterwards position i of the element maps to what position sources[i] did; to zero where there was none.
void GatherMappedItems(KFbxLayerElement& element, KFbxLayerElementKind kind, std::span<const int> sources);

}  // namespace zntkit
