#pragma once

#include <optional>

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

// The format's rule of thumb: the lens in millimetres times the field of view in degrees.
inline constexpr float kFtkLensTimesFieldOfView = 2400;

struct FtkCamera {
    std::string name;
    FtkPoint position{};
    FtkPoint target{1, 1, 1};
    float roll = 0;
    float field_of_view = 45;  // infinite for a lens of 0
    bool show_cone = false;
    FtkCameraRanges ranges;
};

int FtkGetCameraCount(FtkDatabase& database);
// Empty past the last camera.
std::optional<FtkCamera> FtkGetCameraByIndex(FtkDatabase& database, int index);
// Empty, with an error, for anything but the named object of a camera.
std::optional<FtkCamera> FtkReadCamera(FtkContext& context, FtkChunk& named_object);

}  // namespace zntkit
