#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "loader/records/matrix_store.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/time.h"
#include "znt/records.h"

namespace zntkit {
class KFbxNode;
}

namespace zntkit::loader {

bool IsTextPoint(const KFbxNode& mesh_node);

// The sampled frame that belongs to a time. Animations that are shorter than the take repeat.
std::uint32_t GetTextPointFrame(KTime time, std::uint32_t frame_count);

// Samples each text point's animation once, however often the frame is rebuilt.
class TextPointSampler {
public:
    explicit TextPointSampler(MatrixStore& store) : store_{store} {}

    S3DTextPoint ConvertTextPoint(KFbxNode& node, KTime time);

private:
    std::span<float> Sample(KFbxNode& node);

    MatrixStore& store_;
    std::unordered_map<const KFbxNode*, std::span<float>> sampled_;
    std::int64_t evaluations_left_ = limits::kMaxTextPointEvaluations;
};

}  // namespace zntkit::loader
