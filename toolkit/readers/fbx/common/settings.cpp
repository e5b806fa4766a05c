/*
 * Fills the scene's light, time and camera settings and brings the camera switcher's indices in
 * line with the scene. ReadSceneSettings runs three of the readers inside one block. For the
 * switcher, ReadCameraSwitcherIndexes stores the list of camera names, and
 * ResolveCameraSwitcherIndexes later rewrites the animation curves with that list. This last step
 * needs the cameras and curves in place and must run only once, since a second run would renumber
 * the results of the first.
 */
#include "toolkit/readers/fbx/common/settings.h"

#include <algorithm>

#include "toolkit/animation/curve.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx {
namespace {

constexpr char kNoFrameRate[] = "0.0";

// Opaque white when the field is absent.
KFbxColor ReadNamedColor(KFbx& file, std::string_view name, bool with_alpha) {
    KFbxDouble4 rgba;
    if (!file.FieldReadNamedDoubles(name, rgba)) return {};
    // The fourth value is read in either case, but without `with_alpha` the colour is opaque
    // whatever it says.
    return {rgba[0], rgba[1], rgba[2], with_alpha ? rgba[3] : 1.0};
}

void ReadAmbientRenderSettings(KFbx& file, KFbxSceneLightSettings& settings) {
    const FieldScope field{file, "AmbientRenderSettings"};
    if (!field) return;
    const BlockScope block{file};
    // A field without a block sets opaque white, while a missing field keeps the restored default.
    settings.SetAmbientColor(block ? ReadNamedColor(file, "AmbientLightColor", true) : KFbxColor());
}

void ReadFogOptions(ReadContext& context, KFbxSceneLightSettings& settings) {
    KFbx& file = context.file;
    const FieldBlock fog{file, "FogOptions"};
    if (!fog) return;
    settings.SetFogEnable(ReadNamedBool(file, "FlogEnable"));
    settings.SetFogMode(static_cast<std::uint32_t>(file.FieldReadNamedInt("FogMode")));
    settings.SetFogDensity(file.FieldReadNamedDouble("FogDensity"));
    settings.SetFogStart(file.FieldReadNamedDouble("FogStart"));
    settings.SetFogEnd(file.FieldReadNamedDouble("FogEnd"));
    settings.SetFogColor(ReadNamedColor(file, "FogColor", context.dialect.settings.fog_color_reads_alpha));
}

void ReadShadowPlanes(KFbx& file, KFbxSceneLightSettings& settings) {
    const FieldBlock shadows{file, "ShadowPlanes"};
    const int count = shadows ? file.FieldReadNamedInt("Count") : 0;
    // Without planes, the shadow switch and intensity in the block are ignored too.
    if (count < 1) return;
    for (int i = 0; i < count; ++i) {
        const FieldScope field{file, "Plane"};
        // The count is only an upper bound: with a count of 5 and two planes in the file, two are
        // added.
        if (!field) break;
        KFbxSceneLightSettings::ShadowPlane plane;
        file.FieldReadVectors({&plane.origin, 1}, 3);
        file.FieldReadVectors({&plane.normal, 1}, 3);
        plane.enabled = file.FieldReadInt() != 0;
        settings.AddShadowPlane(plane);
    }
    settings.SetShadowEnable(ReadNamedBool(file, "UseShadow"));
    settings.SetShadowIntensity(file.FieldReadNamedDouble("ShadowIntensity"));
}

KTimeMode ReadTimeMode(KFbx& file, KTimeMode current) {
    // A frame rate given by name wins. "0.0", which also stands for an absent field, hands the
    // choice to "TimeMode". The comparison is by text, so "0" would be looked up as a name.
    const std::string_view rate = file.FieldReadNamedString("FrameRate", kNoFrameRate);
    if (rate != kNoFrameRate) return KTime::GetTimeModeFromName(rate);
    return KTime::GetTimeModeFromSecondaryIndex(
        file.FieldReadNamedInt("TimeMode", static_cast<int>(current)));
}

void ReadTimeMarkers(ReadContext& context, KFbxSceneTimeSettings& settings) {
    KFbx& file = context.file;
    while (const FieldScope field{file, "TimeMarker"}) {
        const KString name = ReadName(file);
        if (const BlockScope block{file}) {
            settings.AddTimeMarker({name, file.FieldReadNamedTime("Time"), ReadNamedBool(file, "Loop")});
        } else if (context.dialect.settings.keeps_markers_without_block) {
            settings.AddTimeMarker({name, KTime(), false});
        }
    }
    // Without markers there is nothing to refer to, and the default index stays.
    if (settings.GetTimeMarkerCount() == 0) return;
    if (const FieldScope index{file, "ReferenceTimeIndex"})
        settings.SetReferenceTimeIndex(file.FieldReadInt());
}

// For each name of the switcher, the position of its camera counted from 1, or 0.
std::vector<int> LocateCameras(const KFbxScene& scene, const KFbxCameraSwitcher& switcher) {
    std::vector<KFbxNode*> cameras;
    scene.FillNodeArrayByAttributeType(cameras, AttributeType::kCamera);
    HookMap<std::string_view, int> position_of;
    int position = 0;
    for (const KFbxNode* camera : cameras) {
        // Positions advance for cameras of a repeated name too, though only the first is kept:
        // "A", "A", "B" gives 1 for "A" and 3 for "B".
        position_of.emplace(camera->GetName(), ++position);
    }
    std::vector<int> positions;
    for (int i = 0; i < switcher.GetCameraNameCount(); ++i) {
        const auto found = position_of.find(switcher.GetCameraName(i));
        // The 0 keeps this list parallel to the switcher's names.
        positions.push_back(found != position_of.end() ? found->second : 0);
    }
    return positions;
}

// Values count from 1. If the switcher lists "B", "A" and the scene has "A", "B", the positions
// are 2, 1, so a value of 1 becomes 2 and 2 becomes 1. A value of 0, one past the list, or one
// whose name has no camera stays as it is.
void Renumber(KFCurve& curve, std::span<const int> positions) {
    const auto renumbered = [&](float value) {
        // The subtraction is done in 64 bits because the saturated value may be the smallest int.
        const std::int64_t index = std::int64_t{SaturatingCast<int>(value)} - 1;
        return IsValidIndex(index, positions.size()) && positions[index] != 0
                   ? static_cast<float>(positions[index])
                   : value;
    };
    // The curve has a value of its own beside those of its keys.
    curve.SetValue(renumbered(curve.GetValue()));
    for (int key = 0; key < curve.KeyGetCount(); ++key) {
        curve.KeySetValue(key, renumbered(curve.KeyGetValue(key)));
    }
}

}  // namespace

void ReadLightSettings(ReadContext& context) {
    KFbxSceneLightSettings& settings = context.scene->GetLightSettings();
    settings.RestoreDefaultSettings();
    ReadAmbientRenderSettings(context.file, settings);
    ReadFogOptions(context, settings);
    ReadShadowPlanes(context.file, settings);
}

void ReadTimeSettings(ReadContext& context) {
    KFbx& file = context.file;
    KFbxSceneTimeSettings& settings = context.scene->GetTimeSettings();
    settings.RestoreDefaultSettings();
    const FieldBlock block{file, "Settings"};
    if (!block) return;
    settings.SetTimeMode(ReadTimeMode(file, settings.GetTimeMode()));
    if (const FieldScope format{file, "TimeFormat"})
        settings.SetTimeProtocol(static_cast<KTimeFormat>(file.FieldReadInt()));
    if (const FieldScope snap{file, "SnapOnFrames"}) settings.SetSnapOnFrameMode(file.FieldReadInt());
    if (context.dialect.settings.reads_timeline_span) {
        // Without a stop time in the file, the span ends at one second.
        settings.SetTimelineDefaultTimeSpan(
            {KTime(file.FieldReadNamedInt64("TimeLineStartTime")),
             KTime(file.FieldReadNamedInt64("TimeLineStopTime", KTime::kTicksPerSecond))});
    }
    ReadTimeMarkers(context, settings);
}

void ReadRendererSetting(ReadContext& context) {
    KFbx& file = context.file;
    const FieldBlock block{file, "RendererSetting"};
    if (!block) return;
    KFbxSceneCameraSettings& settings = context.scene->GetCameraSettings();
    if (const FieldScope camera{file, "DefaultCamera"}) {
        const KString name = ReadName(file);
        // A dialect without a conversion keeps the name as read.
        const auto convert = context.dialect.settings.convert_camera_name;
        settings.SetDefaultCamera((convert ? convert(name) : name).CStr());
    }
    if (const FieldScope mode{file, "DefaultViewingMode"})
        settings.SetDefaultViewingMode(static_cast<std::uint32_t>(file.FieldReadInt()));
}

void ReadSceneSettings(ReadContext& context) {
    // With the option off, or without the block, the settings aren't even reset.
    if (!context.IsOn(fbx_option::kGlobalSettings)) return;
    if (const FieldBlock block{context.file, "Version5"}) {
        ReadLightSettings(context);
        ReadTimeSettings(context);
        ReadRendererSetting(context);
    }
}

void ReadSwitcherSection(ReadContext& context) {
    KFbxCameraSwitcher* const switcher = context.scene->GetCameraSettings().GetCameraSwitcher();
    if (!switcher) return;
    if (const FieldBlock block{context.file, "Switcher"}) ReadCameraSwitcherIndexes(context.file, *switcher);
}

void AdoptCamerasAndSwitcher(ReadContext& context) {
    std::vector<KFbxNode*> sorted;
    for (const WeakObject<KFbxNode>& model : context.models) {
        if (model && (model->GetCamera() || model->GetCameraSwitcher())) sorted.push_back(model.Get());
    }
    // Stable, so that of two switchers whose nodes share a name, the one later among the models
    // still wins.
    std::stable_sort(sorted.begin(), sorted.end(), [](const KFbxNode* a, const KFbxNode* b) {
        return a->GetNameString() < b->GetNameString();
    });

    // Replacing a switcher destroys its node, which may be any that carries it.
    const std::vector<WeakObject<KFbxNode>> nodes(sorted.begin(), sorted.end());
    KFbxSceneCameraSettings& settings = context.scene->GetCameraSettings();
    for (const WeakObject<KFbxNode>& node : nodes) {
        // Gone when an earlier turn of this loop replaced its switcher.
        if (!node) continue;
        if (const KFbxCamera* camera = node->GetCamera())
            settings.CopyProducerCamera(node->GetName(), camera);
        if (KFbxCameraSwitcher* switcher = node->GetCameraSwitcher()) settings.SetCameraSwitcher(switcher);
    }
}

void ResolveCameraSwitcherIndexes(KFbxScene& scene) {
    const KFbxCameraSwitcher* const switcher = scene.GetCameraSettings().GetCameraSwitcher();
    const KFbxNode* const node = switcher ? switcher->GetNode() : nullptr;
    // The takes are listed on the node, so a switcher without one has no curves to reach. Without
    // names there is nothing to translate by.
    if (!node || switcher->GetCameraNameCount() == 0) return;
    const std::vector<int> positions = LocateCameras(scene, *switcher);
    for (int take = 0; take < node->GetTakeNodeCount(); ++take) {
        if (KFCurve* curve = switcher->CameraIndex.GetKFCurve(nullptr, node->GetTakeNodeName(take)))
            Renumber(*curve, positions);
    }
}

void ReadCameraSwitcherIndexes(KFbx& file, KFbxCameraSwitcher& switcher) {
    switcher.SetCameraIndex(file.FieldReadNamedInt("CameraId"));
    // The order of the names matters, since the curve values are positions in this list until they
    // are resolved. Old names left in front would shift them all.
    switcher.ClearCameraNames();
    if (const FieldScope names{file, "CameraIndexName"}) {
        while (file.FieldGetRemainingValueCount() > 0) {
            switcher.AddCameraName(ReadName(file));
        }
    }
}

KString ConvertCameraName(TextView name) {
    constexpr std::string_view kPrefix = "Model::";
    if (!name.starts_with(kPrefix)) return name;
    const std::string_view bare = name.substr(kPrefix.size());
    // An ordinary camera keeps its prefix: "Model::X" becomes "X" only when "X" names a producer
    // camera or the switcher.
    return bare == kCameraSwitcherName || FindProducerCamera(bare) ? KString(bare) : KString(name);
}

}  // namespace zntkit::fbx
