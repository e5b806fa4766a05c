/*
 * Carries the actors' motion tracks over to the properties of scene nodes, lights and cameras.
 * Animator walks each kind of actor and hands the tracks to ConvertTrack, which sets a plain value
 * or creates curves, fills them through SetKeys and filters them. A converter passed along changes
 * axes, units or the form of a rotation on the way. DescribeTake has to run last, as it measures
 * the curves made before.
 */
#include "toolkit/readers/3ds/conversion/animation.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "toolkit/animation/filters/key_reducer.h"
#include "toolkit/animation/filters/unroll.h"
#include "toolkit/core/math/rotation.h"
#include "toolkit/readers/3ds/conversion/meshes.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/document/take_info.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::studio {
namespace {

constexpr int kFramesOfStillScene = 150;
constexpr float kDefaultAngle = 45;
constexpr double kUnrollQualityThreshold = 0.25;
constexpr double kKeyReducerPrecision = 1.0;

enum class Unroll { kNo, kYes };

KTime FrameToTime(int frame) {
    KTime time;
    time.SetTime(0, 0, 0, frame, 0, KTimeMode::kFrames30);
    return time;
}

// Adds up a track's relative rotations, and answers the Euler angles so far.
class RotationSum {
public:
    // Each call changes the sum, so one object serves a single track and wants its steps in key
    // order.
    KFbxDouble3 operator()(const FtkRotation& step) {
        const double half_angle = -step.radians / 2.0;
        // Sine and cosine of half the angle make a unit quaternion: a step of pi/2 gives a half
        // angle of -pi/4 and a w of about 0.707.
        const KFbxVector4 axis = KFbxVector4NormalizedXYZ(ToSceneAxes(step.axis)) * std::sin(half_angle);
        KgeQuaternionMultiply(sum_, {axis.x, axis.y, axis.z, std::cos(half_angle)}, sum_);
        const double length =
            std::sqrt(sum_.x * sum_.x + sum_.y * sum_.y + sum_.z * sum_.z + sum_.w * sum_.w);
        // Scales away the rounding error that would grow with each product; a sum of length 0 is
        // left alone to avoid a division by zero.
        if (length > 0.0) sum_ = {sum_.x / length, sum_.y / length, sum_.z / length, sum_.w / length};

        KFbxAffineMatrix rotation;
        rotation.SetQ(sum_);
        return rotation.GetR().ToDouble3();
    }

private:
    KgeQuaternion sum_;
};

// A property's value as the components that its curves hold.
std::array<double, 1> ToComponents(double value) {
    return {value};
}

KFbxDouble3 ToComponents(const KFbxDouble3& value) {
    return value;
}

// Empty when the property can't be animated. One curve is the property's own; three are X, Y and Z.
std::vector<KFCurve*> CreateCurves(const KFbxPropertyHandle& property, std::size_t count) {
    if (!property.GetKFCurveNode(true)) return {};
    property.GetOwner()->GetTakeNodeContainer()->SetCurrentTakeNode(kSingleTakeName);
    std::vector<KFCurve*> curves(count);
    for (std::size_t i = 0; i < count; ++i) {
        curves[i] = property.GetKFCurveInCurrentTake(count == 1 ? nullptr : kComponentChannelNames[i]);
        // One missing curve voids the whole set, and ConvertTrack then sets a plain value instead.
        if (!curves[i]) return {};
    }
    return curves;
}

// Each level of the recursion holds the scope of one curve, so the edit runs with all of them
// open, and they close in reverse order as the calls return.
template <class Edit>
void ModifyTogether(std::span<KFCurve* const> curves, const Edit& edit) {
    if (curves.empty()) return edit();
    const KeyModifyScope scope(*curves.front());
    ModifyTogether(curves.subspan(1), edit);
}

// A key that isn't later than the one before it is left out.
template <class Value, class Convert>
void SetKeys(std::span<KFCurve* const> curves, const FtkTrack<Value>& track, Convert& convert) {
    for (KFCurve* curve : curves)
        curve->ResizeKeyBuffer(static_cast<int>(track.keys.size()));
    int last_frame = std::numeric_limits<int>::min();
    // Counts the kept keys apart from i, so that a skipped one leaves no gap: frames 0, 10, 10 and
    // 20 fill indexes 0, 1 and 2.
    int used = 0;
    for (std::size_t i = 0; i < track.keys.size(); ++i) {
        const FtkKey& key = track.keys[i];
        if (key.frame <= last_frame) continue;
        last_frame = key.frame;
        const KTime time = FrameToTime(key.frame);
        const auto values = ToComponents(convert(track.values[i]));
        // There must be as many curves as the value has components. The ease values of the key
        // aren't passed on.
        for (std::size_t c = 0; c < values.size(); ++c)
            curves[c]->KeySetTCB(used, time, static_cast<float>(values[c]),
                                 {key.tension, key.continuity, key.bias});
        ++used;
    }
}

// Keeps one pair of filters for all tracks and only a reference to the model, which must outlive
// it.
class Animator {
public:
    explicit Animator(const Model& model) : model_(model) {
        unroll_.SetQualityTest(true);
        unroll_.SetQualityThreshold(kUnrollQualityThreshold);
        reducer_.SetPrecision(kKeyReducerPrecision);
    }

    void AnimateObjects() {
        for (const auto& actor : model_.objects.actors) {
            // Its placement comes from the mesh record instead of the tracks, so such an actor
            // must have a record.
            if (actor.stands_still) {
                Place(*actor.node, GetPlacement(model_.objects.records[*actor.record], model_));
                continue;
            }
            ConvertPositionTrack(*actor.node, actor.motion.position);
            ConvertRotationTrack(*actor.node, actor.motion.rotation);
            ConvertScaleTrack(*actor.node, actor.motion.scale);
        }
    }

    void AnimateOmniLights() {
        for (const auto& actor : model_.omni_lights.actors) {
            ConvertPositionTrack(*actor.node, actor.motion.position);
            if (KFbxLight* light = actor.node->GetLight()) ConvertColorTrack(*light, actor.motion.color);
        }
    }

    void AnimateSpotLights() {
        for (const auto& actor : model_.spot_lights.actors) {
            ConvertPositionTrack(*actor.node, actor.motion.position);
            if (KFbxLight* light = actor.node->GetLight()) {
                ConvertColorTrack(*light, actor.motion.color);
                ConvertAngleTrack(light->ConeAngle, actor.motion.hotspot, kDefaultAngle);
            }
            // Stands outside the test for a light, so every actor here needs a target node, even
            // one whose node has no light.
            ConvertPositionTrack(*actor.target, actor.motion.target.position);
        }
    }

    void AnimateCameras() {
        for (const auto& actor : model_.cameras.actors) {
            ConvertPositionTrack(*actor.node, actor.motion.position);
            if (KFbxCamera* camera = actor.node->GetCamera()) {
                ConvertAngleTrack(camera->FieldOfView, actor.motion.field_of_view, kDefaultAngle);
                ConvertAngleTrack(camera->Roll, actor.motion.roll, 0);
            }
            ConvertPositionTrack(*actor.target, actor.motion.target.position);
        }
    }

private:
    static void Place(KFbxNode& node, const KFbxAffineMatrix& placement) {
        node.SetLclTranslation(placement.GetT());
        node.SetLclRotation(placement.GetR());
        node.SetLclScaling(placement.GetS());
    }

    void ConvertPositionTrack(KFbxNode& node, const FtkPointTrack& track) {
        ConvertTrack(node.LclTranslation, track, {0, 0, 0}, [this](const FtkPoint& p) {
            return ToSceneAxes(p, model_.GetLengthScale()).ToDouble3();
        });
    }

    void ConvertRotationTrack(KFbxNode& node, const FtkRotationTrack& track) {
        // Every track starts with a fresh sum. Euler angles wrap at half a turn, so 20 degrees
        // added to 170 may come out as -170; unrolling removes such jumps.
        ConvertTrack(node.LclRotation, track, {}, RotationSum(), Unroll::kYes);
    }

    void ConvertScaleTrack(KFbxNode& node, const FtkPointTrack& track) {
        ConvertTrack(node.LclScaling, track, {1, 1, 1}, [](const FtkPoint& s) {
            // The file's Z is the scene's Y, so (1, 2, 3) becomes (1, 3, 2). A scale factor has no
            // direction, hence no change of sign.
            return KFbxDouble3{s[0], s[2], s[1]};
        });
    }

    void ConvertColorTrack(KFbxNodeAttribute& attribute, const FtkColorTrack& track) {
        ConvertTrack(attribute.Color, track, {1, 1, 1}, ToDouble3);
    }

    void ConvertAngleTrack(const TypedProperty<double>& property, const FtkFloatTrack& track,
                           float fallback) {
        ConvertTrack(property, track, fallback, [](float angle) { return double{angle}; });
    }

    // `convert` sees the value of each key that is used, once and in order.
    template <class Stored, class Value, class Convert>
    void ConvertTrack(const TypedProperty<Stored>& property, const FtkTrack<Value>& track,
                      const Value& fallback, Convert convert, Unroll unroll = Unroll::kNo) {
        // Must match what ToComponents gives for the converted value, as SetKeys indexes the
        // curves by component.
        constexpr std::size_t kComponents = std::is_same_v<Stored, double> ? 1 : 3;
        const bool animated = model_.options.animation && !track.keys.empty();
        const std::vector<KFCurve*> curves =
            animated ? CreateCurves(property, kComponents) : std::vector<KFCurve*>();
        if (curves.empty()) {
            // With animation off, the track's first value stands for all of it. The fallback is
            // for a track without values, and goes through the converter too.
            property.Set(convert(track.values.empty() ? fallback : track.values.front()));
            return;
        }
        ModifyTogether(curves, [&] { SetKeys(curves, track, convert); });
        // The modify scopes have closed by now. Unrolling comes before the reduction, so that the
        // reducer doesn't take a wrapped angle for real motion.
        if (unroll == Unroll::kYes) unroll_.Apply(curves);
        if (model_.options.filter) reducer_.Apply(curves);
    }

    const Model& model_;
    KFCurveFilterUnroll unroll_;
    KFCurveFilterKeyReducer reducer_;
};

void DescribeTake(KFbxScene& scene) {
    KTimeSpan span = KTimeSpan::Empty();
    scene.GetRootNode()->GetAnimationInterval(span.start, span.stop);
    // An end that is still infinite means that no curve gave a time, so the take gets frames 0 to
    // 150, which is five seconds.
    if (span.start == KTime::Infinite() || span.stop == KTime::MinusInfinite())
        span = {FrameToTime(0), FrameToTime(kFramesOfStillScene)};

    KFbxTakeInfo take;
    take.name = kSingleTakeName;
    take.local_time_span = take.reference_time_span = span;
    // Without a single curve no object has the take, and the scene won't be told of it otherwise.
    if (!scene.SetTakeInfo(take)) scene.AppendTakeInfo(take);
}

}  // namespace

void Animate(KFbxScene& scene, const Model& model) {
    Animator animator(model);
    animator.AnimateObjects();
    animator.AnimateOmniLights();
    animator.AnimateSpotLights();
    animator.AnimateCameras();
    DescribeTake(scene);
}

}  // namespace zntkit::studio
