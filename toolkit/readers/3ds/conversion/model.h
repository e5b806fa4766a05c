// All that is read from a file, and beside it the scene objects as the passes make them.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/core/math/vector.h"
#include "toolkit/core/memory.h"
#include "toolkit/readers/3ds/options.h"
#include "toolkit/readers/3ds/records/camera.h"
#include "toolkit/readers/3ds/records/light.h"
#include "toolkit/readers/3ds/records/material.h"
#include "toolkit/readers/3ds/records/mesh_object.h"
#include "toolkit/readers/3ds/records/motions.h"
#include "toolkit/readers/3ds/records/settings.h"

namespace zntkit {
class KFbxNode;
class KFbxNodeAttribute;
class KFbxSurfaceMaterial;
}  // namespace zntkit

namespace zntkit::studio {

// One node of the scene, with its target if it is a spot light or a camera.
template <class Motion>
struct Actor {
    Motion motion;
    std::optional<std::size_t> record;  // what it shows, if anything
    // The file has no node for the record. The motion holds the record's own values, and no keys.
    bool stands_still = false;

    KFbxNodeAttribute* attribute = nullptr;
    KFbxNodeAttribute* target_marker = nullptr;
    std::vector<KFbxSurfaceMaterial*> materials{};
    KFbxNode* node = nullptr;
    KFbxNode* target = nullptr;
};

// Every record has at least one actor.
template <class Record, class Motion>
struct Cast {
    HookVector<Record> records;
    HookVector<Actor<Motion>> actors;
};

struct Model {
    // What the file's lengths are multiplied by; a reference node carries the unit instead.
    double GetLengthScale() const { return options.reference_node ? 1.0 : unit_scale; }

    Options options;
    double unit_scale = 1.0;
    FtkMeshSet settings;
    FtkBackground background;
    HookVector<FtkMaterial> materials;
    Cast<FtkMeshObject, FtkObjectMotion> objects;
    Cast<FtkLight, FtkOmniMotion> omni_lights;
    Cast<FtkLight, FtkSpotMotion> spot_lights;
    Cast<FtkCamera, FtkCameraMotion> cameras;
};

// Empty exactly when it leaves an error in the context.
std::optional<Model> FetchModel(FtkContext& context, FtkFile& file, const Options& options);

constexpr KFbxDouble3 ToDouble3(const std::array<float, 3>& v) {
    return {v[0], v[1], v[2]};
}

// Files have Z up, and scenes Y.
constexpr KFbxVector4 ToSceneAxes(const FtkPoint& p, double scale = 1.0) {
    return {p[0] * scale, p[2] * scale, -p[1] * scale};
}

}  // namespace zntkit::studio
