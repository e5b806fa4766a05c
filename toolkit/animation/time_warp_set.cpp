#include "toolkit/animation/time_warp_set.h"

namespace zntkit {
namespace {

thread_local const TimeWarpSet* current_set = nullptr;

}  // namespace

void KFCurveSetTimeWarpSet(const TimeWarpSet* set) {
    current_set = set;
}

std::shared_ptr<KFCurveNode> KFCurveFindTimeWarp(int id) {
    if (!current_set) return nullptr;
    const auto found = current_set->find(id);
    return found == current_set->end() ? nullptr : found->second;
}

std::optional<int> KFCurveGetTimeWarpId(const KFCurveNode* warp) {
    if (!current_set || !warp) return std::nullopt;
    for (const auto& [id, entry] : *current_set) {
        if (entry.get() == warp) return id;
    }
    return std::nullopt;
}

}  // namespace zntkit
