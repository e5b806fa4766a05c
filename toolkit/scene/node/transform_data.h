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

// A global rotation or scaling. Evaluation only ever changes the upper 3x3 of these, so that is all a cache
// keeps; the rest is the identity's.
class KFbxLinearPart {
public:
    KFbxLinearPart() = default;
    explicit KFbxLinearPart(const KFbxAffineMatrix& matrix) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                rows_[r][c] = matrix[r][c];
            }
        }
    }

    KFbxAffineMatrix ToAffine() const {
        KFbxAffineMatrix matrix;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                matrix[r][c] = rows_[r][c];
            }
        }
        return matrix;
    }

private:
    std::array<std::array<double, 3>, 3> rows_{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
};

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
    KFbxLinearPart global_rotation;
    KFbxLinearPart global_scaling;

    Channel& operator[](TransformChannel channel) { return channels[static_cast<int>(channel)]; }

    void Invalidate() {
        for (Channel& channel : channels) {
            channel.valid = false;
            channel.key_hint = 0;
        }
        global_valid = false;
    }
};

// Every node has one. What few nodes use, pivots and limits above all, waits in the extras until its first
// write; until then every read answers the defaults.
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

    struct Extras {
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

    explicit KFbxNodeTransformData(KFbxNode& node) : owner(node) {}

    // Null until the first write.
    const Extras* Find() const { return extras.get(); }
    // The extras start from the defaults that the node reads.
    Extras& Edit() {
        if (!extras) {
            auto made = std::make_unique<Extras>(owner);
            made->record = Record();
            extras = std::move(made);
        }
        return *extras;
    }

    const KFbxTransformEvaluationRecord& Record() const;
    const PivotSlot& Pivots(PivotSetId set) const;
    PivotSlot& EditPivots(PivotSetId set) { return Edit().pivot_sets[set == PivotSetId::kSecondary ? 1 : 0]; }

    KFbxNode& owner;
    // Links a run of ancestors top-down while they are evaluated, in place of a stack.
    KFbxNode* next_to_evaluate = nullptr;
    KFbxTransformCache timed_cache;
    std::unique_ptr<KFbxTransformCache> default_cache;  // made on first use
    std::unique_ptr<Extras> extras;
    // Without extras: the limits were read from properties that hold their defaults, which differ from the
    // record's own in the minimum scaling alone.
    bool default_limits_read = false;
    ShadingMode shading_mode = ShadingMode::kLit;
    bool multi_layer = false;
    int multi_take = 1;
};

}  // namespace zntkit
