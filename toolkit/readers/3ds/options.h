#pragma once

namespace zntkit::studio {

// The switches of KFbxStreamOptions3dsReader, with the values that hold until a read is given any.
struct Options {
    bool texture = true;
    bool material = true;
    bool animation = true;
    bool mesh = true;
    bool light = true;
    bool camera = true;
    bool filter = false;
    bool ambient_light = true;
    bool smooth_group = true;
    bool reference_node = false;
    bool rescaling = true;
};

}  // namespace zntkit::studio
