#pragma once

#include <map>
#include <memory>
#include <optional>

namespace zntkit {

class KFCurveNode;

// The time warps of one take, by the ids through which the channels of a file refer to them. A scene keeps
// one as the keyed set of each take that was read into it.
using TimeWarpSet = std::map<int, std::shared_ptr<KFCurveNode>>;

// The set that this thread's channel reading consults; null for none. It is only borrowed. Throws
// std::bad_alloc when the system has no room for this thread's first setting.
void KFCurveSetTimeWarpSet(const TimeWarpSet* set);
// Null when there is no current set or it lacks the id.
std::shared_ptr<KFCurveNode> KFCurveFindTimeWarp(int id);
std::optional<int> KFCurveGetTimeWarpId(const KFCurveNode* warp);

// Makes a set current while a take is read.
class TimeWarpSetScope {
public:
    explicit TimeWarpSetScope(const TimeWarpSet& set) { KFCurveSetTimeWarpSet(&set); }
    TimeWarpSetScope(const TimeWarpSetScope&) = delete;
    TimeWarpSetScope& operator=(const TimeWarpSetScope&) = delete;
    ~TimeWarpSetScope() { KFCurveSetTimeWarpSet(nullptr); }
};

}  // namespace zntkit
