// The part of a node that isn't properties or connections. Only the node's own files include this.
#pragma once

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/core/time.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {

// A node's last results. Time is the only key: limits, pivot set and target aim are not part of it.
struct KFbxTransformCache {
    struct Channel {
        KFbxVector4 value;
        KTime time;
        int key_hint = 0;
        bool valid = false;
    };

    std::array<Channel, 3> channels;
    bool global_valid = false;
    KTime global_time;
    KFbxAffineMatrix global_matrix;
    // Children build on these two, which can't be read back out of a sheared or collapsed matrix.
    KFbxAffineMatrix global_rotation;
    KFbxAffineMatrix global_scaling;

    Channel& operator[](TransformChannel channel) { return channels[static_cast<int>(channel)]; }

    void Invalidate() {
        for (Channel& channel : channels) {
            channel.valid = false;
            channel.key_hint = 0;
        }
        global_valid = false;
    }
};

struct KFbxNodeTransformData {
    struct PivotSlot {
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

    explicit KFbxNodeTransformData(KFbxNode& node) : limits(node, record) {}

    PivotSlot& Pivots(PivotSetId set) { return pivot_sets[set == PivotSetId::kSecondary ? 1 : 0]; }

    // Links a run of ancestors top-down while they are evaluated, in place of a stack.
    KFbxNode* next_to_evaluate = nullptr;
    KFbxTransformCache timed_cache;
    // Mirrors the primary pivot set, except while the secondary one is being evaluated.
    KFbxTransformEvaluationRecord record;
    std::unique_ptr<KFbxTransformCache> default_cache;  // made on first use
    std::array<PivotSlot, 2> pivot_sets;
    KFbxTransformLimits limits;

    KFbxVector4 post_target_rotation;
    KFbxVector4 up_target_rotation;
    ShadingMode shading_mode = ShadingMode::kLit;
    bool multi_layer = false;
    int multi_take = 1;
    std::vector<KString> child_names;
    std::vector<KFbxNodeCharacterLink> character_links;
    std::unordered_set<KFbxPose*> poses;
};

}  // namespace zntkit
