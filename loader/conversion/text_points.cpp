/*
 * Turns a node's animation into a run of global matrices, one a frame from time zero, and fills
 * records that point into it. A node's first conversion samples it; later ones only pick the
 * current frame. All nodes of a sampler draw on one evaluation budget, so the order of first
 * conversions decides which runs are cut short.
 */
#include "loader/conversion/text_points.h"

#include <algorithm>

#include "loader/conversion/floats.h"
#include "loader/conversion/node_matrices.h"
#include "loader/records/frame.h"
#include "loader/times.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

std::int64_t CountAnimatedFrames(KFbxNode& node) {
    KTime start;
    KTime stop;
    node.GetAnimationInterval(start, stop);
    // Counted from frame zero, whatever the start, with the stop frame included.
    return stop.GetFrame(true) + 1;
}

// Each sample evaluates the node and all its ancestors.
std::int64_t CountEvaluationsPerSample(const KFbxNode& node) {
    std::int64_t count = 0;
    for (const KFbxNode* current = &node; current; current = current->GetParent()) {
        ++count;
    }
    return count;
}

}  // namespace

bool IsTextPoint(const KFbxNode& mesh_node) {
    return std::string_view{mesh_node.GetName()}.find("TextPoint") != std::string_view::npos;
}

std::uint32_t GetTextPointFrame(KTime time, std::uint32_t frame_count) {
    const double frame =
        static_cast<double>(TicksToMilliseconds(time)) * GetGlobalFrameRate() / kMillisecondsPerSecond;
    // At 30 frames a second, 2500 ms is frame 75, which in a run of 50 is frame 25.
    return static_cast<std::uint32_t>(SaturatingCast<std::uint64_t>(frame) % std::max(frame_count, 1u));
}

S3DTextPoint TextPointSampler::ConvertTextPoint(KFbxNode& node, KTime time) {
    std::span<float>& matrices = sampled_[&node];
    // Sample gives at least one matrix, so an empty span marks a node not yet sampled.
    if (matrices.empty()) matrices = Sample(node);

    S3DTextPoint record{};
    SetText(record.name, node.GetName());
    record.frameCount = static_cast<std::uint32_t>(matrices.size() / kS3DMatrixFloats);
    record.currentFrame = GetTextPointFrame(time, record.frameCount);
    record.matrices = matrices.data();
    return record;
}

std::span<float> TextPointSampler::Sample(KFbxNode& node) {
    std::int64_t frame_count = 1;
    if (evaluations_left_ > 0) {
        const std::int64_t cost = CountEvaluationsPerSample(node);
        // With 10 evaluations left and a cost of 3, 300 frames become 3; the next such node still
        // gets one, leaving -2.
        frame_count =
            std::max<std::int64_t>(std::min(CountAnimatedFrames(node), evaluations_left_ / cost), 1);
        evaluations_left_ -= frame_count * cost;
    }

    HookVector<float>& matrices = store_.emplace_back(frame_count * kS3DMatrixFloats);
    const double step = kMillisecondsPerSecond / GetGlobalFrameRate();
    for (std::int64_t i = 0; i < frame_count; ++i) {
        // Multiplying afresh keeps the cut to whole milliseconds from adding up over the frames.
        const KTime time = MillisecondsToTicks(static_cast<std::int64_t>(step * static_cast<double>(i)));
        StoreMatrix(&matrices[i * kS3DMatrixFloats], ComputeNodeGlobalMatrix(node, time));
    }
    return matrices;
}

}  // namespace zntkit::loader
