#pragma once

#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/string.h"
#include "toolkit/core/time.h"

namespace zntkit {

struct KFbxTimeMarker {
    KString name;
    KTime time;
    bool loop = false;
};

// How a scene counts and shows time, its time markers, and the span of its timeline.
class KFbxSceneTimeSettings {
public:
    enum class Error { kIndexOutOfRange };

    static constexpr int kNoMarker = -1;

    KFbxSceneTimeSettings();
    KFbxSceneTimeSettings(const KFbxSceneTimeSettings&) = delete;
    // Copies all but the timeline's span.
    KFbxSceneTimeSettings& operator=(const KFbxSceneTimeSettings& other);

    // For kGlobal and kDefault, the getters answer the kit's global setting.
    void SetTimeMode(KTimeMode mode) { time_mode_ = mode; }
    KTimeMode GetTimeMode() const;
    void SetTimeProtocol(KTimeFormat protocol) { time_protocol_ = protocol; }
    KTimeFormat GetTimeProtocol() const;
    void SetSnapOnFrameMode(int mode) { snap_on_frame_mode_ = mode; }
    int GetSnapOnFrameMode() const { return snap_on_frame_mode_; }
    void SetTimelineDefaultTimeSpan(const KTimeSpan& span) { timeline_span_ = span; }
    KTimeSpan GetTimelineDefaultTimeSpan() const { return timeline_span_; }

    void AddTimeMarker(const KFbxTimeMarker& marker) { markers_.push_back(marker); }
    int GetTimeMarkerCount() const { return static_cast<int>(markers_.size()); }
    // Null, with an error, when out of range.
    KFbxTimeMarker* GetTimeMarker(int index);
    void RemoveAllTimeMarkers();
    // False, with an error, unless the index is a marker's.
    bool SetReferenceTimeIndex(int index);
    int GetReferenceTimeIndex() const { return reference_time_index_; }

    // Resets all but the timeline's span.
    void RestoreDefaultSettings();
    KError& GetError() { return error_; }

private:
    KTimeMode time_mode_;
    KTimeFormat time_protocol_;
    int snap_on_frame_mode_;
    std::vector<KFbxTimeMarker> markers_;
    int reference_time_index_;
    KTimeSpan timeline_span_;
    KError error_;
};

}  // namespace zntkit
