/*
 * Reads controller elements into records that are later applied to meshes. ImportController sends
 * each child to the skin or the morph reader, and both fill one ColladaControllerRecord, which is
 * stored under its id only once all children have succeeded. A skin is read in two steps whose
 * order matters: ImportVertexWeights sizes the joint list and hands out points and weights, then
 * ImportSkinJoints names those joints and sets their bind matrices. Spans taken from a DaeSources
 * own nothing, so what must last is copied into the record.
 */
#include "toolkit/readers/collada/controllers.h"

#include <span>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"
#include "toolkit/readers/collada/sources.h"

namespace zntkit::collada {
namespace {

constexpr char kMissingArrays[] = "Unable to find weight or bind matrices for controller";

bool RefuseMissingElement(Context& context, std::string_view name) {
    return context.report.AddError("<", name, "> node not found in controller\n");
}

bool RefuseInput(Context& context, XmlNode input) {
    return context.report.AddError(input.AttributeOr("semantic"), " not supported in <input>");
}

bool CheckCounts(Context& context, std::string_view things, std::size_t count, std::string_view others,
                 std::size_t other_count) {
    return count == other_count ||
           context.report.AddError("in controller, number of ", things, " ", SaturatingCast<int>(count),
                                   " is different than number of ", others, " ",
                                   SaturatingCast<int>(other_count));
}

// The two arrays that the inputs of a "joints" or "targets" element pair up.
template <class Value>
struct NamedValues {
    std::span<const std::string_view> names;
    std::span<const Value> values;
    std::string_view values_source;
};

// `read` picks the DaeSources accessor for the value array, so one loop serves the matrices of
// skins and the numbers of morphs. If an input is repeated, the last one wins. Success means that
// both arrays have entries, not that their lengths agree; callers test that with CheckCounts.
template <class Value>
bool ReadNamedValues(Context& context, XmlNode element, DaeSources& sources, std::string_view name_semantic,
                     std::string_view value_semantic,
                     const HookVector<Value>* (DaeSources::*read)(std::string_view),
                     NamedValues<Value>& result) {
    for (const XmlNode input : element.Children("input")) {
        const std::string_view semantic = input.AttributeOr("semantic");
        const std::string_view source = input.AttributeOr("source");
        if (semantic == name_semantic) {
            const auto* names = sources.Names(source);
            if (!names) return context.report.AddUnreadableSource(source);
            result.names = *names;
        } else if (semantic == value_semantic) {
            const auto* values = (sources.*read)(source);
            if (!values) return context.report.AddUnreadableSource(source);
            result.values = *values;
            result.values_source = source;
        } else {
            return RefuseInput(context, input);
        }
    }
    return (!result.names.empty() && !result.values.empty()) || context.report.AddError(kMissingArrays);
}

// Skins

// How the "v" list of a "vertex_weights" element is to be read.
struct WeightInputs {
    int stride = 0;
    int joint_offset = -1;
    int weight_offset = -1;
    std::size_t joint_count = 0;
    std::span<const double> weights;
};

bool ReadWeightInputs(Context& context, XmlNode element, DaeSources& sources, WeightInputs& inputs) {
    for (const XmlNode input : element.Children("input")) {
        const std::string_view semantic = input.AttributeOr("semantic");
        const std::string_view source = input.AttributeOr("source");
        ++inputs.stride;
        if (semantic == "JOINT") {
            const auto* names = sources.Names(source);
            // A JOINT source that reads only as numbers passes this line, but leaves joint_count
            // at 0, so the check at the end refuses it with a message of its own.
            if (!names && !sources.Doubles(source)) return context.report.AddUnreadableSource(source);
            inputs.joint_count = names ? names->size() : 0;
            inputs.joint_offset = DaeGetOffset(input);
        } else if (semantic == "WEIGHT") {
            const auto* weights = sources.Doubles(source);
            if (!weights) return context.report.AddUnreadableSource(source);
            inputs.weights = *weights;
            inputs.weight_offset = DaeGetOffset(input);
        } else {
            return RefuseInput(context, input);
        }
    }
    // The offsets start at -1, so this also catches a missing input. Past it the stride is at
    // least 1, which ImportVertexWeights needs for its division.
    if (!IsValidIndex(inputs.joint_offset, inputs.stride) ||
        !IsValidIndex(inputs.weight_offset, inputs.stride)) {
        return context.report.AddError("Controller: could not find JOINT or WEIGHT");
    }
    return (!inputs.weights.empty() && inputs.joint_count > 0) ||
           context.report.AddError("Unable to find weight or jointIds for controller");
}

// Makes the joints, and hands each the points that it influences.
bool ImportVertexWeights(Context& context, XmlNode skin, DaeSources& sources, HookVector<SkinJoint>& joints) {
    const XmlNode element = skin.Child("vertex_weights");
    if (!element) return RefuseMissingElement(context, "vertex_weights");
    WeightInputs inputs;
    if (!ReadWeightInputs(context, element, sources, inputs)) return false;

    HookVector<int> influence_counts, indices;
    DaeParseInts(element.Child("vcount").Text(), influence_counts);
    DaeParseInts(element.Child("v").Text(), indices);

    joints.resize(inputs.joint_count);
    std::span<const int> rest = indices;
    // With a stride of 2, JOINT at offset 0 and WEIGHT at 1, a "vcount" of "2 1" and a "v" of "0 0
    // 1 1 0 2" give joint 0 the points 0 and 1 with weights 0 and 2 of the source, and joint 1 the
    // point 0 with weight 1. Points are added in rising order, which the binary search in
    // CopyCluster relies on.
    for (int point = 0; point < std::ssize(influence_counts); ++point) {
        const int count = influence_counts[point];
        // Dividing what is left avoids the overflow that count * stride could have: 6 indices at a
        // stride of 2 allow a count of at most 3. Indices left over after the last point are
        // ignored.
        if (count < 0 || count > std::ssize(rest) / inputs.stride) {
            return context.report.AddError("<vcount> does not match <v> in <vertex_weights>");
        }
        // `rest` moves on in the loop header, so that `continue` also steps over the skipped
        // influence.
        for (int influence = 0; influence < count; ++influence, rest = rest.subspan(inputs.stride)) {
            const int joint = rest[inputs.joint_offset];
            const int weight = rest[inputs.weight_offset];
            // -1 stands for the bind shape.
            if (!IsValidIndex(joint, joints.size())) continue;
            // Checked only once the joint is accepted, so an influence without a valid joint may
            // hold any weight index.
            if (!IsValidIndex(weight, inputs.weights.size())) {
                return context.report.AddError("weight index ", weight,
                                               " is out of range in <vertex_weights>");
            }
            joints[joint].points.push_back(point);
            joints[joint].weights.push_back(inputs.weights[weight]);
        }
    }
    return true;
}

// Completes the joints that ImportVertexWeights made, by position: the indices in "v" were checked
// against the names of "vertex_weights", while the names and matrices kept here come from
// "joints". Both lists must therefore have the same length.
bool ImportSkinJoints(Context& context, XmlNode skin, DaeSources& sources, std::span<SkinJoint> joints) {
    const XmlNode element = skin.Child("joints");
    if (!element) return RefuseMissingElement(context, "joints");
    NamedValues<KFbxAffineMatrix> inverses;
    if (!ReadNamedValues(context, element, sources, "JOINT", "INV_BIND_MATRIX", &DaeSources::Matrices,
                         inverses) ||
        !CheckCounts(context, "joints", inverses.names.size(), "bind pose matrices",
                     inverses.values.size()) ||
        !CheckCounts(context, "links", joints.size(), "bind pose matrices", inverses.values.size())) {
        return false;
    }
    for (std::size_t index = 0; index < joints.size(); ++index) {
        joints[index].name = inverses.names[index];
        // The document gives the inverse of the bind matrix; the cluster and the pose take the
        // matrix itself.
        joints[index].bind_matrix = inverses.values[index].Inverse();
        // An existing entry is left alone, so a joint that is already marked as read stays marked.
        context.claimed_joints.try_emplace(joints[index].name, false);
    }
    return true;
}

bool ImportSkin(Context& context, XmlNode skin, ColladaControllerRecord& record) {
    // A skin that was read has at least one joint, as ReadWeightInputs refuses an empty list, so a
    // filled list means a second skin.
    if (!record.joints.empty())
        return context.report.AddError("more than one skin defined for library ", record.id);
    record.source = skin.AttributeOr("source");
    if (std::string_view text = ascii::TrimLeading(skin.Child("bind_shape_matrix").Text()); !text.empty()) {
        record.bind_shape_matrix = DaeParseMatrix(text);
    }
    DaeSources sources(skin);
    return ImportVertexWeights(context, skin, sources, record.joints) &&
           ImportSkinJoints(context, skin, sources, record.joints);
}

// Morphs

bool ImportMorphTargets(Context& context, XmlNode morph, ColladaControllerRecord& record) {
    const XmlNode element = morph.Child("targets");
    if (!element) return RefuseMissingElement(context, "targets");
    DaeSources sources(morph);
    NamedValues<double> weights;
    if (!ReadNamedValues(context, element, sources, "MORPH_TARGET", "MORPH_WEIGHT", &DaeSources::Doubles,
                         weights) ||
        !CheckCounts(context, "targets", weights.names.size(), "weights", weights.values.size())) {
        return false;
    }
    // AddMorphShapes files the node under this id, which ties the source of the weights to the
    // node that it drives.
    record.morph_weights_id = DaeGetReferencedId(weights.values_source);
    for (std::size_t index = 0; index < weights.names.size(); ++index)
        record.morph_targets.push_back({weights.names[index], weights.values[index]});
    return true;
}

bool ImportMorph(Context& context, XmlNode morph, ColladaControllerRecord& record) {
    if (!record.morph_targets.empty()) {
        return context.report.AddError("more than one morph defined for library ", record.id);
    }
    if (const std::string_view method = morph.AttributeOr("method"); method != "RELATIVE") {
        context.report.AddWarning("Morph ", record.id, " has method ", method,
                                  ", which is not supported. Morph will be read as RELATIVE.");
    }
    record.source = morph.AttributeOr("source");
    return ImportMorphTargets(context, morph, record);
}

}  // namespace

bool ImportController(Context& context, XmlNode controller) {
    const std::string_view id = controller.AttributeOr("id");
    ColladaControllerRecord record;
    record.id = id;
    for (const XmlNode child : controller.Children()) {
        if (child.Name() == "skin") {
            if (!ImportSkin(context, child, record)) return false;
        } else if (child.Name() == "morph") {
            if (!ImportMorph(context, child, record)) return false;
        } else {
            context.report.AddWarning("unknown structure in controller: <", child.Name(), ">");
        }
    }
    // Both kinds of child set the source, so this also refuses a controller that has neither.
    if (record.source.empty()) return context.report.AddError("Controller is missing a source");
    // If an id is repeated, the first controller keeps it and the later one is dropped without a
    // message.
    context.controllers.try_emplace(id, std::move(record));
    return true;
}

}  // namespace zntkit::collada
