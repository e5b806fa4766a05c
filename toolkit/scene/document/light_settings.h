/*
 * Stores a scene's light settings in one Values object, which the accessors read and write
 * directly. Fog distances and shadow intensity are limited when set, while the other setters store
 * what they are given. Shadow planes are added at the end and reached by index through a pointer
 * that allows changes in place.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/math/color.h"
#include "toolkit/core/math/vector.h"

namespace zntkit {

// The ambient light, the fog and the shadow planes of a scene.
class KFbxSceneLightSettings {
public:
    // The value 0 belongs to the only text in kErrorMessages.
    enum class Error { kIndexOutOfRange };

    // By default an enabled plane through the origin that faces up the Y axis.
    struct ShadowPlane {
        bool enabled = true;
        KFbxVector4 origin{0, 0, 0, 0};
        KFbxVector4 normal{0, 1, 0, 0};
    };

    void SetAmbientColor(const KFbxColor& color) { values_.ambient_color = color; }
    KFbxColor GetAmbientColor() const { return values_.ambient_color; }

    void SetFogEnable(bool enabled) { values_.fog_enabled = enabled; }
    bool GetFogEnable() const { return values_.fog_enabled; }
    void SetFogColor(const KFbxColor& color) { values_.fog_color = color; }
    KFbxColor GetFogColor() const { return values_.fog_color; }
    void SetFogMode(std::uint32_t mode) { values_.fog_mode = mode; }
    std::uint32_t GetFogMode() const { return values_.fog_mode; }
    void SetFogDensity(double density) { values_.fog_density = density; }
    double GetFogDensity() const { return values_.fog_density; }
    // Kept between 0 and the end.
    void SetFogStart(double distance);
    double GetFogStart() const { return values_.fog_start; }
    // Kept at or beyond the start.
    void SetFogEnd(double distance);
    double GetFogEnd() const { return values_.fog_end; }

    void SetShadowEnable(bool enabled) { values_.shadows_enabled = enabled; }
    bool GetShadowEnable() const { return values_.shadows_enabled; }
    // Kept between 0 and 300.
    void SetShadowIntensity(double intensity);
    double GetShadowIntensity() const { return values_.shadow_intensity; }
    // Growing the vector may move the planes, so pointers from GetShadowPlane must not be kept
    // across this call.
    void AddShadowPlane(const ShadowPlane& plane) { values_.shadow_planes.push_back(plane); }
    int GetShadowPlaneCount() const { return static_cast<int>(values_.shadow_planes.size()); }
    // Null, with an error, when out of range.
    ShadowPlane* GetShadowPlane(int index);
    // Ends the life of all planes, and with it the use of pointers to them.
    void RemoveAllShadowPlanes() { values_.shadow_planes.clear(); }

    // Replaces all values at once, which also removes the shadow planes. The last error is not
    // touched.
    void RestoreDefaultSettings() { values_ = Values(); }
    KError& GetError() { return error_; }

private:
    static constexpr const char* kErrorMessages[] = {"Index out of range."};

    // The initializers here are the defaults, both for a new object and for
    // RestoreDefaultSettings. A setting added here is thus reset without further code.
    struct Values {
        KFbxColor ambient_color{0.4, 0.4, 0.4, 0.0};
        bool fog_enabled = false;
        KFbxColor fog_color{1.0, 1.0, 1.0, 0.0};
        std::uint32_t fog_mode = 0;
        // Must not exceed fog_end, because the setters limit each distance by the other.
        double fog_start = 0.3;
        double fog_end = 1000.0;
        double fog_density = 0.002;
        bool shadows_enabled = false;
        double shadow_intensity = 0.0;
        std::vector<ShadowPlane> shadow_planes;
    };

    Values values_;
    KError error_{kErrorMessages};
};

}  // namespace zntkit
