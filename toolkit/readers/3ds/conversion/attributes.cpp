#include "toolkit/readers/3ds/conversion/attributes.h"

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/readers/3ds/conversion/meshes.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"

namespace zntkit::studio {
namespace {

constexpr double kIntensityPerMultiplier = 100.0;
// A file's far range is where the atmosphere ends, and there is usually more to see beyond it.
constexpr double kFarPlanePerFarRange = 10.0;

enum class Target { kNone, kMarker };

void SubtractPivot(const FtkPoint& pivot, const Model& model, KFbxMesh& mesh) {
    if (pivot == FtkPoint{}) return;
    KFbxVector4 offset = ToSceneAxes(pivot, model.GetLengthScale());
    offset.w = 0.0;
    for (KFbxVector4& point : mesh.ControlPoints())
        point -= offset;
}

// The arrays of a mesh record are nearly all that the file holds, and no pass after the meshes reads them.
constexpr unsigned kConvertedArrays = FtkMeshArrays::kVertices | FtkMeshArrays::kTextureVertices |
                                      FtkMeshArrays::kFaces | FtkMeshArrays::kMaterialGroups |
                                      FtkMeshArrays::kSmoothingMasks | FtkMeshArrays::kProcedureData |
                                      FtkMeshArrays::kVertexFlags;

// For each record, how many actors show it.
HookVector<int> CountShowings(const Cast<FtkMeshObject, FtkObjectMotion>& objects) {
    HookVector<int> showings(objects.records.size());
    for (const auto& actor : objects.actors) {
        if (actor.record) ++showings[*actor.record];
    }
    return showings;
}

bool CreateMeshes(KFbxManager& manager, Model& model, const Materials& materials) {
    HookVector<int> showings_left = CountShowings(model.objects);
    for (auto& actor : model.objects.actors) {
        if (!actor.record) continue;
        KFbxMesh* mesh = KFbxMesh::Create(&manager, "");
        if (!mesh) return false;

        FtkMeshObject& record = model.objects.records[*actor.record];
        KFbxAffineMatrix placement = GetPlacement(record, model);
        // The node will take what it can of the matrix. Any shear has to stay in the vertices.
        if (actor.stands_still) placement.SetTRS(placement.GetT(), placement.GetR(), placement.GetS());
        actor.materials = ConvertMesh(record, placement, model, materials, *mesh);
        // Gives its memory to the meshes that follow as soon as the last of its actors has it.
        if (--showings_left[*actor.record] == 0) FtkReleaseMeshObjectArrays(record, kConvertedArrays);
        if (!model.options.mesh) continue;
        SubtractPivot(actor.motion.pivot, model, *mesh);
        actor.attribute = mesh;
    }
    return true;
}

void ConvertOmniLight(const FtkLight& record, const Model&, KFbxLight& light) {
    light.LightType.Set(LightKind::kPoint);
    light.Intensity.Set(kIntensityPerMultiplier * record.multiplier);
}

void ConvertSpotLight(const FtkLight& record, const Model&, KFbxLight& light) {
    light.LightType.Set(LightKind::kSpot);
    light.Intensity.Set(kIntensityPerMultiplier * record.multiplier);
    if (const auto& bitmap = record.spot->projector_bitmap) light.FileName.Set(KString(bitmap->c_str()));
}

void ConvertCamera(const FtkCamera& record, const Model& model, KFbxCamera& camera) {
    camera.SetNearPlane(record.ranges.near_range * model.unit_scale);
    camera.SetFarPlane(record.ranges.far_range * model.unit_scale * kFarPlanePerFarRange);
    camera.FocalLength.Set(double{kFtkLensTimesFieldOfView} / record.field_of_view);
    camera.SetApertureMode(CameraApertureMode::kHorizontal);
    camera.BackgroundColor.Set(ToDouble3(model.background.solid_color));
}

// One attribute for each record, which its actors share.
template <class Attribute, class Record, class Motion>
bool CreateShared(KFbxManager& manager, const Model& model, Cast<Record, Motion>& cast, Target target,
                  void (*convert)(const Record&, const Model&, Attribute&)) {
    std::vector<std::pair<Attribute*, KFbxMarker*>> made;
    for (const Record& record : cast.records) {
        Attribute* attribute = Attribute::Create(&manager, "");
        KFbxMarker* marker = target == Target::kMarker ? KFbxMarker::Create(&manager, "") : nullptr;
        if (!attribute) return false;
        convert(record, model, *attribute);
        made.emplace_back(attribute, marker);
    }
    for (Actor<Motion>& actor : cast.actors) {
        if (!actor.record) continue;
        actor.attribute = made[*actor.record].first;
        actor.target_marker = made[*actor.record].second;
    }
    return true;
}

}  // namespace

bool CreateAttributes(KFbxManager& manager, Model& model, const Materials& materials) {
    return CreateMeshes(manager, model, materials) &&
           CreateShared(manager, model, model.omni_lights, Target::kNone, ConvertOmniLight) &&
           CreateShared(manager, model, model.spot_lights, Target::kMarker, ConvertSpotLight) &&
           CreateShared(manager, model, model.cameras, Target::kMarker, ConvertCamera);
}

}  // namespace zntkit::studio
