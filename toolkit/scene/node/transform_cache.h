// What a node keeps for evaluation in every node: its caches of results and the state between requests. The
// rest, which few nodes use, is in transform_data.h.
#pragma once

#include <array>
#include <memory>

#include "toolkit/core/time.h"
#include "toolkit/scene/node/evaluation_record.h"

namespace zntkit {

class KFbxNode;

// A global rotation or scaling. Evaluation only ever changes the upper 3x3 of these, so that is all a cache
// keeps; the rest is the identity's.
class KFbxLinearPart {
public:
    KFbxLinearPart() = default;
    explicit KFbxLinearPart(const KFbxAffineMatrix& matrix);

    KFbxAffineMatrix ToAffine() const;
    // Bit for bit, since a negative zero carries into the children's results.
    bool IsIdentity() const;

private:
    std::array<std::array<double, 3>, 3> rows_{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
};

// A node's last results. Time is the only key: limits, pivot set and target aim are not part of it.
class KFbxTransformCache {
public:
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

    Channel& operator[](TransformChannel channel) { return channels[static_cast<int>(channel)]; }

    // Children build on these two, which can't be read back out of a sheared or collapsed matrix.
    KFbxAffineMatrix GlobalRotation() const;
    KFbxAffineMatrix GlobalScaling() const;
    // Throws std::bad_alloc before it changes anything.
    void SetLinearParts(const KFbxAffineMatrix& rotation, const KFbxAffineMatrix& scaling);

    void Invalidate();

private:
    struct LinearParts {
        KFbxLinearPart rotation;
        KFbxLinearPart scaling;
    };

    // Null while both are the identity, as they are in every node that neither it nor an ancestor turns or
    // scales; scenes of many small parts have little else.
    std::unique_ptr<LinearParts> linear_parts_;
};

// Every node holds one. What few nodes use, pivots and limits above all, waits in the extras until its first
// write; until then every read answers the defaults.
struct KFbxNodeTransformData {
    struct PivotSlot;
    struct Extras;

    // Null until the first write.
    const Extras* Find() const { return extras.get(); }
    // The extras start from the defaults that the node reads. The node is the one that holds this data, and
    // the limits in the extras refer to it.
    Extras& Edit(KFbxNode& node);

    const KFbxTransformEvaluationRecord& Record() const;
    const PivotSlot& Pivots(PivotSetId set) const;
    PivotSlot& EditPivots(KFbxNode& node, PivotSetId set);

    // Links a run of ancestors top-down while they are evaluated, in place of a stack.
    KFbxNode* next_to_evaluate = nullptr;
    KFbxTransformCache timed_cache;
    std::unique_ptr<KFbxTransformCache> default_cache;  // made on first use
    std::unique_ptr<Extras> extras;
    // Without extras: the limits were read from properties that hold their defaults, which differ from the
    // record's own in the minimum scaling alone.
    bool default_limits_read = false;
};

}  // namespace zntkit
