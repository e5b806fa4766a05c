// The part of a node that few nodes use. Only the node's own files include this.
#pragma once

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {

struct KFbxNodeTransformData::PivotSlot {
    std::unique_ptr<KFbxNodePivotSet> storage;  // null while the set has held nothing but defaults
    PivotState state = PivotState::kDisabled;

    const KFbxNodePivotSet& Read() const { return storage ? *storage : kDefaultPivotSet; }
    KFbxNodePivotSet& Write() {
        if (!storage) storage = std::make_unique<KFbxNodePivotSet>();
        return *storage;
    }
    // Keeps the storage, into which callers may hold references.
    void ResetValues() {
        if (storage) *storage = kDefaultPivotSet;
    }
};

struct KFbxNodeTransformData::Extras {
    explicit Extras(KFbxNode& node) : limits(node, record) {}
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;

    // Mirrors the primary pivot set, except while the secondary one is being evaluated.
    KFbxTransformEvaluationRecord record;
    std::array<PivotSlot, 2> pivot_sets;
    KFbxTransformLimits limits;
    KFbxVector4 post_target_rotation;
    KFbxVector4 up_target_rotation;
    std::vector<KString> child_names;
    std::vector<KFbxNodeCharacterLink> character_links;
    std::unordered_set<KFbxPose*> poses;
};

inline KFbxNodeTransformData::Extras& KFbxNodeTransformData::Edit(KFbxNode& node) {
    if (!extras) {
        auto made = std::make_unique<Extras>(node);
        made->record = Record();
        extras = std::move(made);
    }
    return *extras;
}

inline KFbxNodeTransformData::PivotSlot& KFbxNodeTransformData::EditPivots(KFbxNode& node, PivotSetId set) {
    return Edit(node).pivot_sets[set == PivotSetId::kSecondary ? 1 : 0];
}

}  // namespace zntkit
