/*
 * Reads what a model's fields say about a node, and creates the attribute that its sub-type calls
 * for. CreateNodeAttribute picks a class and a reader from the sub-type, creates the object from
 * its reference, and lets the reader fill it from the fields of the open block. The readers also
 * deal with older layouts, in which a colour or a size is found in a different place or in another
 * unit. Words that the tables don't list fall back to a fixed value, or give no attribute.
 */
#include "toolkit/readers/fbx/common/nodes.h"

#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/attributes/optical_reference.h"
#include "toolkit/scene/attributes/skeleton.h"

namespace zntkit::fbx {
namespace {

// Nodes of models below this version get the legacy inherit flag.
constexpr int kFirstModelWithInheritType = 232;
// Below this version a light's colour, intensity, cone angle and fog aren't read and stay as they
// were created.
constexpr int kFirstLightWithColorFields = 202;
// A limb node's own "Size" field is a fraction, its property a percentage.
constexpr double kLimbSizeScale = 100.0;

constexpr Word<ShadingMode> kShadingLetters[] = {
    {"W", ShadingMode::kWireframe}, {"F", ShadingMode::kFlat}, {"Y", ShadingMode::kLit},
    {"T", ShadingMode::kTextured},  {"U", ShadingMode::kFull},
};

constexpr Word<CullingMode> kCullingWords[] = {
    {"CullingOnCCW", CullingMode::kCounterClockwise},
    {"CullingOnCW", CullingMode::kClockwise},
};

// Serves both as the test for a marker sub-type and as the source of its type, so a new marker
// kind needs only a row here. The skeleton table works the same way.
constexpr Word<MarkerType> kMarkerKinds[] = {
    {"Marker", MarkerType::kStandard},
    {"OpticalMarker", MarkerType::kOptical},
    {"FKEffector", MarkerType::kFKEffector},
    {"IKEffector", MarkerType::kIKEffector},
};

constexpr Word<SkeletonType> kSkeletonKinds[] = {
    {"Root", SkeletonType::kRoot},
    {"Limb", SkeletonType::kLimb},
    {"LimbNode", SkeletonType::kLimbNode},
    {"Effector", SkeletonType::kEffector},
};

// The components of a colour are channels named like axes; the number is the index into the
// colour.
constexpr Word<int> kColorChannels[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};

// The file stores the opposite of visibility: a node is visible unless "Hidden" matches "True".
// The dialect decides how letter case counts in that comparison.
void ReadVisibilityAndShading(ReadContext& context, KFbxNode& node) {
    node.SetVisibility(!Matches(context.file.FieldReadNamedString("Hidden"), "True",
                                context.dialect.syntax.hidden_flag_case));
    const char letter = context.file.FieldReadNamedChar("Shading");
    // The view covers exactly one character, as `letter` has no terminator. A letter that isn't in
    // the table gives kUnspecified.
    node.SetShadingMode(FindWord(kShadingLetters, {&letter, 1}).value_or(ShadingMode::kUnspecified));
}

// Angles that the file leaves out become zero, so the node's earlier value doesn't survive.
KFbxVector4 ReadNamedAngles(KFbx& file, std::string_view name) {
    const std::optional<KFbxDouble3> angles = ReadNamedDouble3(file, name);
    return angles ? KFbxVector4(*angles) : kZeroVector;
}

void ReadNullAttribute(KFbx& file, KFbxNull& null) {
    if (const FieldBlock properties{file, "Properties"}) ReadNamedDoubleInto(file, "Size", null.Size);
}

// The oldest markers have their colour only as the default of a channel.
void ReadColorChannel(KFbx& file, KFbxDouble3& color) {
    while (const FieldScope channel{file, "Channel"}) {
        // Channels of other names are passed over. The first one named "Color" ends the search,
        // with or without a block.
        if (ReadName(file) != "Color") continue;
        const BlockScope block{file};
        if (!block) return;
        while (const FieldScope component{file, "Channel"}) {
            const std::optional<int> index = FindWord(kColorChannels, ReadName(file));
            if (!index) continue;
            if (const BlockScope values{file})
                color[*index] = file.FieldReadNamedDouble("Default", color[*index]);
        }
        return;
    }
}

void ReadMarkerProperties(KFbx& file, KFbxMarker& marker, KFbxDouble3& color) {
    if (const FieldScope look{file, "Look"}) marker.Look.Set(static_cast<MarkerLook>(file.FieldReadInt()));
    ReadNamedDoubleInto(file, "Size", marker.Size);
    file.FieldReadNamedDoubles("Color", color);
    ReadNamedDouble3Into(file, "IKPivot", marker.IKPivot);
    marker.ShowLabel.Set(ReadNamedBool(file, "ShowLabel", marker.ShowLabel.Get()));
}

void ReadMarkerAttribute(KFbx& file, KFbxMarker& marker, MarkerType type) {
    marker.SetType(type);
    // Starts from the marker's present colour, so that components the file doesn't give are kept.
    KFbxDouble3 color = marker.GetColor().ToDouble3();
    if (const FieldScope properties{file, "Properties"}) {
        if (const BlockScope block{file}) ReadMarkerProperties(file, marker, color);
    } else {
        ReadColorChannel(file, color);
        // The search has moved on through the "Channel" fields; later reads must start from the
        // first field again.
        file.FieldListRewind();
    }
    marker.Color.Set(KFbxColor(color).ToDouble3());
    // Only IK effectors have the reach values; for other markers the fields are ignored.
    if (type != MarkerType::kIKEffector) return;
    marker.SetDefaultIKReachTranslation(file.FieldReadNamedDouble("IKReachTranslation"));
    marker.SetDefaultIKReachRotation(file.FieldReadNamedDouble("IKReachRotation"));
}

// Chooses between two layouts. With a "Properties" field, size and colour come from its block and
// the size is taken as it is. Without one, only a limb node has a size, in its own field. An
// effector gets its type and nothing else.
void ReadSkeletonAttribute(KFbx& file, KFbxSkeleton& skeleton, SkeletonType type) {
    skeleton.SetSkeletonType(type);
    if (type == SkeletonType::kEffector) return;
    if (type == SkeletonType::kLimb) ReadNamedDoubleInto(file, "LimbLength", skeleton.LimbLength);
    if (const FieldScope properties{file, "Properties"}) {
        const BlockScope block{file};
        if (!block) return;
        ReadNamedDoubleInto(file, "Size", skeleton.Size);
        if (const auto color = ReadNamedDouble3(file, "Color")) skeleton.SetLimbNodeColor(KFbxColor(*color));
    } else if (type == SkeletonType::kLimbNode) {
        // Turns the fraction into a percentage: 0.5 in the file is stored as 50.
        if (const FieldScope size{file, "Size"}) skeleton.Size.Set(file.FieldReadDouble() * kLimbSizeScale);
    }
}

void ReadLight(KFbx& file, KFbxLight& light) {
    if (file.FieldReadNamedInt("LightTypeVersion") >= kFirstLightWithColorFields) {
        ReadNamedDouble3Into(file, "Color", light.Color);
        light.Intensity.Set(file.FieldReadNamedDouble("Intensity"));
        light.ConeAngle.Set(file.FieldReadNamedDouble("ConeAngle"));
        light.Fog.Set(file.FieldReadNamedDouble("Fog"));
    }
    light.LightType.Set(static_cast<LightKind>(file.FieldReadNamedInt("LightType")));
    // A light that doesn't say otherwise does cast light.
    light.CastLightOnObject.Set(ReadNamedBool(file, "CastLight", true));
}

}  // namespace

void ReadNodeFields(ReadContext& context, KFbxNode& node) {
    KFbx& file = context.file;
    // The flag is only ever set here, never cleared, so newer models leave it as it was.
    if (file.FieldReadNamedInt("Version") < kFirstModelWithInheritType) node.SetLegacyInheritFlag(true);
    ReadVisibilityAndShading(context, node);
    // An unknown or missing word turns culling off.
    node.SetCullingMode(
        FindWord(kCullingWords, file.FieldReadNamedString("Culling")).value_or(CullingMode::kOff));
    node.SetPostTargetRotation(ReadNamedAngles(file, "PostTargetRotation"));
    node.SetUpTargetRotation(ReadNamedAngles(file, "UpTargetRotation"));
}

void ReadMultiLayerAndMultiTake(KFbx& file, KFbxNode& node) {
    node.SetMultiLayer(ReadNamedBool(file, "MultiLayer", true));
    node.SetMultiTake(file.FieldReadNamedInt("MultiTake"));
}

// The order of the tests doesn't matter, since no sub-type is in more than one of them. The
// attribute isn't attached to a node here; that is left to the caller.
KFbxNodeAttribute* CreateNodeAttribute(ReadContext& context, std::string_view kind, const char* name,
                                       KFbxObject* reference) {
    // Deduces the attribute's class from the reader's second parameter, and any extra argument,
    // such as a marker type, from the rest. When creation gives null, the reader isn't run and
    // null is returned.
    const auto make = [&]<class Attribute, class... Type>(void (*read)(KFbx&, Attribute&, Type...),
                                                          Type... type) {
        Attribute* attribute = CreateFromReference<Attribute>(context, name, reference);
        if (attribute) read(context.file, *attribute, type...);
        return attribute;
    };
    if (kind == "Null") return make(ReadNullAttribute);
    if (kind == "Light") return make(ReadLight);
    if (kind == "Camera") return make(ReadCameraAttribute);
    if (kind == "CameraSwitcher") return make(ReadCameraSwitcherIndexes);
    // An optical reference has no fields of its own to read, so it needs no reader.
    if (kind == "Optical") return CreateFromReference<KFbxOpticalReference>(context, name, reference);
    if (const auto type = FindWord(kMarkerKinds, kind)) return make(ReadMarkerAttribute, *type);
    if (const auto type = FindWord(kSkeletonKinds, kind)) return make(ReadSkeletonAttribute, *type);
    return nullptr;
}

void ReadCameraAttribute(KFbx& file, KFbxCamera& camera) {
    ReadNamedDouble3Into(file, "Position", camera.Position);
    ReadNamedDouble3Into(file, "Up", camera.UpVector);
    ReadNamedDouble3Into(file, "LookAt", camera.InterestPosition);
    // From here on the values are set even when their fields are missing. They then replace what
    // the camera had, for example from its reference, with the defaults given here: info shown, a
    // green audio colour and a zoom of 1.
    camera.ShowInfoOnMoving.Set(ReadNamedBool(file, "ShowInfoOnMoving", true));
    camera.ShowAudio.Set(ReadNamedBool(file, "ShowAudio"));
    camera.AudioColor.Set(ReadNamedDouble3(file, "AudioColor").value_or(KFbxDouble3{0.0, 1.0, 0.0}));
    camera.OrthoZoom.Set(file.FieldReadNamedDouble("CameraOrthoZoom", 1.0));
}

}  // namespace zntkit::fbx
