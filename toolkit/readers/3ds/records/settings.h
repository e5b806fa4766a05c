// What a file says of its scene as a whole.
#pragma once

#include <optional>

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

struct FtkMeshSet {
    float master_scale = 1;
    FtkShadowSettings shadows;
    float ray_bias = 1;
    FtkColor ambient_light{0.3f, 0.3f, 0.3f};
    FtkPoint object_constants{};
};

struct FtkBackground {
    enum class Kind { kNone, kSolid, kGradient, kBitmap };

    Kind kind = Kind::kNone;
    std::optional<std::string> bitmap_name;
    FtkColor solid_color{};
    float gradient_midpoint = 0.5f;
    std::array<FtkColor, 3> gradient_colors{};  // top, middle, bottom
};

// Empty for a file without editor data.
std::optional<FtkMeshSet> FtkGetMeshSet(FtkDatabase& database);
FtkBackground FtkGetBackground(FtkDatabase& database);

}  // namespace zntkit
