/*
 * Holds the setters that limit their values and the checked access to shadow planes.
 */
#include "toolkit/scene/document/light_settings.h"

#include <algorithm>

namespace zntkit {

void KFbxSceneLightSettings::SetFogStart(double distance) {
    // With the end at 1000, 1200 becomes 1000 and -5 becomes 0.
    values_.fog_start = distance > values_.fog_end ? values_.fog_end : std::max(distance, 0.0);
}

void KFbxSceneLightSettings::SetFogEnd(double distance) {
    // An end below the start is raised to it; the start never moves.
    values_.fog_end = std::max(distance, values_.fog_start);
}

void KFbxSceneLightSettings::SetShadowIntensity(double intensity) {
    constexpr double kMaxIntensity = 300.0;
    values_.shadow_intensity = std::clamp(intensity, 0.0, kMaxIntensity);
}

KFbxSceneLightSettings::ShadowPlane* KFbxSceneLightSettings::GetShadowPlane(int index) {
    if (index >= 0 && index < GetShadowPlaneCount()) return &values_.shadow_planes[index];
    error_.SetLastErrorID(Error::kIndexOutOfRange);
    return nullptr;
}

}  // namespace zntkit
