#pragma once

#include <optional>

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

using FtkStringList = std::vector<std::string>;

struct FtkSpot {
    enum class Shape { kCircle, kRectangle };

    FtkSpotCone cone;
    Shape shape = Shape::kCircle;
    float roll = 0;
    float aspect = 1;
    bool show_cone = false;
    bool overshoot = false;
    bool cast_shadows = false;
    bool ray_traced_shadows = false;
    bool has_local_shadows = false;
    FtkShadowSettings shadows;
    float ray_bias = 1;
    std::optional<std::string> projector_bitmap;
};

struct FtkLight {
    std::string name;
    FtkPoint position{};
    FtkColor color{0.708852f, 0.708852f, 0.708852f};
    float multiplier = 1;
    bool off = false;
    bool attenuate = false;
    float inner_range = 10;
    float outer_range = 100;
    FtkStringList exclusions;     // the objects that it doesn't light
    std::optional<FtkSpot> spot;  // none for an omni light
};

int FtkGetOmnilightCount(FtkDatabase& database);
int FtkGetSpotlightCount(FtkDatabase& database);
// Both are empty past the last light of the kind.
std::optional<FtkLight> FtkGetOmnilightByIndex(FtkDatabase& database, int index);
std::optional<FtkLight> FtkGetSpotlightByIndex(FtkDatabase& database, int index);
// Empty, with an error, for an object that is no light.
std::optional<FtkLight> FtkReadLight(FtkContext& context, FtkChunk& named_object);

}  // namespace zntkit
