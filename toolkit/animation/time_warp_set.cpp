/*
 * Keeps a borrowed pointer to a set for each thread, stored as an integer, and looks up warps in
 * it by id or ids by warp. Setting replaces the pointer rather than stacking it, so the end of an
 * inner scope leaves the thread with no set.
 */
#include "toolkit/animation/time_warp_set.h"

#include <new>

#include "platform/thread_value.h"
#include "toolkit/core/lasting.h"

namespace zntkit {
namespace {

Lasting<platform::ThreadValue> current;

const TimeWarpSet* CurrentSet() {
    return reinterpret_cast<const TimeWarpSet*>(current->Get());
}

}  // namespace

void KFCurveSetTimeWarpSet(const TimeWarpSet* set) {
    if (!current->Set(reinterpret_cast<std::uintptr_t>(set))) throw std::bad_alloc();
}

std::shared_ptr<KFCurveNode> KFCurveFindTimeWarp(int id) {
    const TimeWarpSet* const current_set = CurrentSet();
    if (!current_set) return nullptr;
    const auto found = current_set->find(id);
    return found == current_set->end() ? nullptr : found->second;
}

std::optional<int> KFCurveGetTimeWarpId(const KFCurveNode* warp) {
    const TimeWarpSet* const current_set = CurrentSet();
    if (!current_set || !warp) return std::nullopt;
    // The map is keyed by id, so finding a warp means walking it; a warp entered twice answers
    // with its lowest id.
    for (const auto& [id, entry] : *current_set) {
        if (entry.get() == warp) return id;
    }
    return std::nullopt;
}

}  // namespace zntkit
