/*
 * Reorders what a layer element holds for its positions by copying raw bytes, so one routine
 * serves items of whatever type. Where the element goes through indices, only those are rearranged
 * and the items they name stay put; otherwise the items themselves move, for user data column by
 * column.
 */
#include "toolkit/geometry/conversion/element_items.h"

#include <cstring>
#include <vector>

#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

void GatherItems(KFbxLayerElementArray& array, std::span<const int> sources) {
    const std::size_t size = array.GetItemSize();
    const std::span<const std::byte> items = array.GetBytes();
    const std::size_t count = items.size() / size;
    // Starts out as zeros, which is what an invalid source leaves. A separate buffer is needed
    // because sources may repeat or run backwards: {2, 0, -1} turns A B C into C A 0.
    std::vector<std::byte> gathered(sources.size() * size);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (IsValidIndex(sources[i], count))
            std::memcpy(&gathered[i * size], &items[sources[i] * size], size);
    }
    array.AssignBytes(gathered);
}

}  // namespace

void GatherMappedItems(KFbxLayerElement& element, KFbxLayerElementKind kind, std::span<const int> sources) {
    if (element.GetReferenceMode() != KFbxLayerElementReferenceMode::kDirect)
        return GatherItems(element.GetIndexArray(), sources);
    if (kind != KFbxLayerElementKind::kUserData) return GatherItems(element.GetDirectArray(), sources);

    const auto& user_data = static_cast<KFbxLayerElementUserData&>(element);
    for (int column = 0; column < user_data.GetDataArrayCount(); ++column) {
        if (KFbxLayerElementArray* array = user_data.GetDataArray(column)) GatherItems(*array, sources);
    }
}

}  // namespace zntkit
