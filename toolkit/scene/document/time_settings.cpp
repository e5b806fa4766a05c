/*
 * Keeps a scene's time mode, protocol, snap mode and markers, with a reference index into the
 * marker list. The getters resolve placeholder modes at the time of the call, so a stored kGlobal
 * follows later changes of the global setting. Failed marker lookups are reported through error_.
 */
#include "toolkit/scene/document/time_settings.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"Index out of range."};

}  // namespace

KFbxSceneTimeSettings::KFbxSceneTimeSettings()
    : timeline_span_{KTime(), KTime(KTime::kTicksPerSecond)}, error_(kErrorMessages) {
    // The modes and the reference index have no initializers, so this call gives them their first
    // values.
    RestoreDefaultSettings();
}

KFbxSceneTimeSettings& KFbxSceneTimeSettings::operator=(const KFbxSceneTimeSettings& other) {
    time_mode_ = other.time_mode_;
    time_protocol_ = other.time_protocol_;
    snap_on_frame_mode_ = other.snap_on_frame_mode_;
    markers_ = other.markers_;
    reference_time_index_ = other.reference_time_index_;
    return *this;
}

KTimeMode KFbxSceneTimeSettings::GetTimeMode() const {
    const KTimeMode mode = time_mode_ != KTimeMode::kGlobal ? time_mode_ : KTime::GetGlobalTimeMode();
    // The global mode may itself be kGlobal, which names no rate.
    return mode != KTimeMode::kGlobal ? mode : KTimeMode::kFrames30;
}

KTimeFormat KFbxSceneTimeSettings::GetTimeProtocol() const {
    return time_protocol_ != KTimeFormat::kDefault ? time_protocol_ : KTime::GetGlobalTimeFormat();
}

KFbxTimeMarker* KFbxSceneTimeSettings::GetTimeMarker(int index) {
    if (index >= 0 && index < GetTimeMarkerCount()) return &markers_[index];
    error_.SetLastErrorID(Error::kIndexOutOfRange);
    return nullptr;
}

void KFbxSceneTimeSettings::RemoveAllTimeMarkers() {
    markers_.clear();
    reference_time_index_ = kNoMarker;
}

bool KFbxSceneTimeSettings::SetReferenceTimeIndex(int index) {
    // The lookup checks the range and records the error; a rejected index keeps the former
    // reference.
    if (!GetTimeMarker(index)) return false;
    reference_time_index_ = index;
    return true;
}

void KFbxSceneTimeSettings::RestoreDefaultSettings() {
    time_mode_ = KTimeMode::kFrames30;
    time_protocol_ = KTimeFormat::kFrameCount;
    snap_on_frame_mode_ = 0;
    RemoveAllTimeMarkers();
}

}  // namespace zntkit
