/*
 * Turns Collada animation channels into curves on the properties of scene nodes, their cameras and
 * lights, and mesh shapes. For each channel the target text is split, resolved to a node and a
 * list of properties, and matched with a sampler whose keys then fill one curve per property. The
 * lookups rely on tables in the context that the import of nodes, cameras, lights and morphs has
 * to fill beforehand. Targets that cannot be resolved mostly end in a warning, while a failed
 * sampler or an exhausted copy budget stops the element.
 */
#include "toolkit/readers/collada/animation.h"

#include "toolkit/animation/curve_node.h"
#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/sampler.h"
#include "toolkit/readers/collada/scanners.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::collada {
namespace {

// Marks a target whose curve sits on the property itself, not on one of its components 0 to 2.
constexpr int kWholeProperty = -1;
// Collada gives intensities and morph weights as fractions.
constexpr double kPercent = 100.0;

// One curve to fill: the property, and which of its components the curve belongs to.
struct ColladaAnimTarget {
    KFbxPropertyHandle property;
    int component = kWholeProperty;
};

// What one channel drives: a curve for each target, all on the node or its attribute.
struct Channel {
    void AddComponents(const KFbxPropertyHandle& property) {
        for (int component = 0; component < 3; ++component)
            targets.push_back({property, component});
    }

    std::string_view text;
    AnimationTarget name;
    KFbxNode* node = nullptr;
    std::vector<ColladaAnimTarget> targets;
    double scale = 1.0;
};

const char* GetSeparatorBefore(std::string_view text) {
    return text.empty() ? "" : ": ";
}

void WarnOfMissingCurve(Context& context, const Channel& channel) {
    context.report.AddWarning("could not find curve for target ", channel.text);
}

// A member that fits no case gives a warning and adds no target, which the caller then reports as
// a missing curve too.
void AddTransformTargets(Context& context, const ColladaSidTarget& sid, Channel& channel) {
    const KFbxNode& node = *channel.node;
    const std::string_view member = channel.name.member;
    const bool rotates = sid.kind == "rotate";
    const KFbxPropertyHandle& vector = sid.kind == "translate" ? node.LclTranslation : node.LclScaling;
    if (rotates && member == "ANGLE") {
        // The axis of a rotation comes from the sid, as ANGLE itself does not name one. Without an
        // axis no target is added.
        if (sid.component != ColladaSidTarget::kNoComponent)
            channel.targets.push_back({node.LclRotation, sid.component});
    } else if (!rotates && member.empty()) {
        channel.AddComponents(vector);
    } else if (!rotates && IsOneOf(member, {"X", "Y", "Z"})) {
        // The test above lets through just these one-letter names, so the subtraction stays in
        // range: "X" gives 0 and "Z" gives 2.
        channel.targets.push_back({vector, member.front() - 'X'});
    } else {
        context.report.AddWarning("unknown target in animation channel: ", member);
    }
}

// A node without a light adds no target, and the caller warns about it.
void AddLightTargets(std::string_view kind, Channel& channel) {
    const KFbxLight* light = channel.node->GetLight();
    if (!light) return;
    if (kind == "color") return channel.AddComponents(light->Color);
    channel.targets.push_back({kind == "intensity" ? light->Intensity : light->ConeAngle});
    // An intensity of 0.5 in the file thus becomes a key value of 50, on the same scale that the
    // light import uses for the fixed intensity.
    if (kind == "intensity") channel.scale = kPercent;
}

void AddCameraTargets(std::string_view kind, Channel& channel) {
    const KFbxCamera* camera = channel.node->GetCamera();
    if (!camera) return;
    // The aperture mode was chosen when the camera was imported. With a single angle, xfov and
    // yfov both drive the one FieldOfView property.
    if (camera->GetApertureMode() != CameraApertureMode::kHorizontalAndVertical) {
        channel.targets.push_back({camera->FieldOfView});
        return;
    }
    // The two angles are played only when both have a curve.
    camera->FieldOfViewX.CreateKFCurveNode();
    camera->FieldOfViewY.CreateKFCurveNode();
    channel.targets.push_back({kind == "xfov" ? camera->FieldOfViewX : camera->FieldOfViewY});
}

// The parameters of cameras and lights are addressed by the id of the library entry.
KFbxNode* FindAnimatedNode(Context& context, std::string_view id) {
    KFbxNode** found = Find(context.nodes, id);
    if (!found) found = Find(context.instancing_nodes, id);
    return found ? *found : nullptr;
}

void ResolveNodeChannel(Context& context, Channel& channel) {
    channel.node = FindAnimatedNode(context, channel.name.node_id);
    if (!channel.node)
        return context.report.AddWarning("node channel not found for animation: ", channel.text);

    // A whole matrix is played as nine curves, in the order translation, rotation, scaling, with
    // x, y, z in each.
    if (channel.name.tail == "matrix") {
        channel.AddComponents(channel.node->LclTranslation);
        channel.AddComponents(channel.node->LclRotation);
        channel.AddComponents(channel.node->LclScaling);
        return;
    }
    const ColladaSidTarget* sid = Find(context.animation_targets, channel.name.path);
    if (!sid) return context.report.AddWarning("unknown animation channel: ", channel.name.path);

    if (IsOneOf(sid->kind, {"translate", "rotate", "scale"})) {
        AddTransformTargets(context, *sid, channel);
    } else if (IsOneOf(sid->kind, {"color", "intensity", "falloff_angle"})) {
        AddLightTargets(sid->kind, channel);
    } else if (IsOneOf(sid->kind, {"xfov", "yfov"})) {
        AddCameraTargets(sid->kind, channel);
    } else {
        return context.report.AddWarning("unknown animation channel: ", sid->kind,
                                         ". This animation will be lost.");
    }
    if (channel.targets.empty()) WarnOfMissingCurve(context, channel);
}

// Unlike an unknown node, an unknown morph path is reported as an error, and the result of that
// report is handed to the caller. A shape that cannot be found only gives a warning and leaves the
// channel without targets.
bool ResolveMorphChannel(Context& context, Channel& channel) {
    KFbxNode** node = Find(context.morphed_nodes, channel.name.path);
    if (!node)
        return context.report.AddError("shape not found for animation", GetSeparatorBefore(channel.text),
                                       channel.text);
    channel.node = *node;

    std::string_view member = channel.name.member;
    const int shape = DaeParseInt(member);
    const KFbxMesh* mesh = channel.node ? channel.node->GetMesh() : nullptr;
    // The shape channel is requested with create set before its property is looked up by the
    // shape's name. A weight of 0.25 is then stored as 25.
    if (mesh && mesh->GetShapeChannel(shape, /*create=*/true)) {
        channel.targets.push_back({mesh->RootProperty.FindChild(mesh->GetShapeName(shape))});
        channel.scale = kPercent;
    } else {
        context.report.AddWarning("Could not get shape channel for shape ", shape,
                                  ", node: ", channel.node ? channel.node->GetName() : "");
        WarnOfMissingCurve(context, channel);
    }
    return true;
}

// Null if the property has no curve node or the component has none, in which case the caller skips
// that curve.
KFCurve* GetOrCreateCurve(const ColladaAnimTarget& target) {
    const KFCurveNode* curves = target.property.GetKFCurveNode(/*create=*/true);
    if (curves && target.component != kWholeProperty) curves = curves->Get(target.component);
    return curves ? curves->GetCurve() : nullptr;
}

// An attribute's curves are looked up in its node's current take, so the node needs the take even when it has
// no curve of its own.
void SelectSceneTake(KFbxTakeNodeContainer& object) {
    // The existing take is tried first, and one is created only if that fails, so curves from
    // earlier channels stay in the same take.
    const char* take = object.GetSceneTakeName();
    if (object.SetCurrentTakeNode(take)) return;
    object.CreateTakeNode(take);
    object.SetCurrentTakeNode(take);
}

// The sources of one animation element, and the arrays of times that its samplers have used.
struct AnimationSources {
    explicit AnimationSources(XmlNode animation) : sources(animation) {}

    DaeSources sources;
    HookSet<const void*> used_times;
};

// Any number of channels can share a sampler, and samplers their times, at the cost of a reference: the keys
// of each further use count as repeated.
bool SpendOnSharedKeys(Context& context, AnimationSources& animation, const Sampler& sampler) {
    // The insert succeeds only for the first use of a times array, and then nothing is charged.
    // With three channels on the same times, the second and third each pay for their key bytes.
    // The set belongs to one animation element, so nested ones start anew.
    return animation.used_times.insert(sampler.GetTimes()).second ||
           context.SpendOnCopies(sampler.GetKeyBytes());
}

// False stops the rest of the element. A channel without targets, sampler or keys is no failure
// and returns true.
bool ImportChannel(Context& context, XmlNode element, AnimationSources& animation) {
    DaeSources& sources = animation.sources;
    Channel channel;
    channel.text = element.AttributeOr("target");
    channel.name = SplitAnimationTarget(channel.text);
    if (!channel.name.node_id.empty()) {
        ResolveNodeChannel(context, channel);
    } else if (!ResolveMorphChannel(context, channel)) {
        return false;
    }
    const XmlNode sampler_element = sources.Find(element.AttributeOr("source"));
    // Past this point there is at least one target, and so a node as well, which the take
    // selection below depends on.
    if (channel.targets.empty() || !sampler_element) return true;

    const int curve_count = static_cast<int>(channel.targets.size());
    Sampler sampler(context, curve_count, channel.scale);
    if (!sampler.Read(sampler_element, sources)) return false;
    if (!sampler.HasKeys()) return true;
    if (!SpendOnSharedKeys(context, animation, sampler)) return false;

    SelectSceneTake(*channel.node);
    // All targets of a channel have the same owner, the node or its attribute, so the first one
    // speaks for the rest.
    SelectSceneTake(*channel.targets.front().property.GetOwner()->GetTakeNodeContainer());
    for (int index = 0; index < curve_count; ++index) {
        if (KFCurve* curve = GetOrCreateCurve(channel.targets[index])) sampler.Fill(index, *curve);
    }
    return true;
}

}  // namespace

AnimationTarget SplitAnimationTarget(std::string_view target) {
    constexpr std::size_t kNone = std::string_view::npos;
    if (const std::size_t slash = target.find('/'); slash != kNone) {
        // The search starts at the slash so that a dot in the node id does not count:
        // "my.box/translate" keeps the id "my.box" and has no member.
        const std::size_t dot = target.find('.', slash);
        return {target.substr(0, slash), target.substr(0, dot), dot == kNone ? "" : target.substr(dot + 1),
                target.substr(slash + 1)};
    }
    const std::size_t open = target.find('(');
    const std::size_t dot = target.find('.');
    // A bare name is its own node id. With a dot but no slash the id stays empty, which sends the
    // channel to the morph lookup.
    if (open == kNone)
        return dot == kNone ? AnimationTarget{target, target, "", target}
                            : AnimationTarget{"", target, target, target};

    const std::size_t close = target.find(')', open);
    const std::size_t path_end = dot == kNone ? open : dot;
    // For "weights(1)" the bracket opens at 7 and closes at 9, so the member starts at 8 and is 9
    // - 7 - 1 = 1 character long. Without a closing bracket it runs to the end of the text.
    return {"", target.substr(0, path_end),
            target.substr(path_end + 1, close == kNone ? kNone : close - open - 1), target};
}

bool ImportAnimation(Context& context, XmlNode animation) {
    AnimationSources sources(animation);
    for (const XmlNode channel : animation.Children("channel")) {
        // Returning here also skips the nested animations below, while curves already filled by
        // earlier channels remain.
        if (!ImportChannel(context, channel, sources)) return false;
    }
    // A nested animation that fails is lost alone.
    for (const XmlNode nested : animation.Children("animation"))
        ImportAnimation(context, nested);
    return true;
}

}  // namespace zntkit::collada
