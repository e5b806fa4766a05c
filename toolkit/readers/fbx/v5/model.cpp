/*
 * Reads the block of one model into a node that the caller has created, and looks models up by
 * name. The node gets its attribute first, since the later steps fill in the camera, the user
 * properties or the attribute's own properties. The file's legacy flag then chooses between
 * separate fields for limits and pivots and one block of properties. The defaults of the channels
 * come last in both cases.
 */
#include "toolkit/readers/fbx/v5/model.h"

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/readers/fbx/common/nodes.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/camera.h"
#include "toolkit/readers/fbx/v5/geometry.h"
#include "toolkit/readers/fbx/v5/properties.h"
#include "toolkit/readers/fbx/v5/takes.h"
#include "toolkit/scene/node/legacy_limits.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ReadContext;

// One row for each transform channel, naming the fields that ReadLimits looks up in the "Limits"
// block.
struct LimitFields {
    TransformChannel channel;
    const char* automatic;
    const char* enable;
    std::array<const char*, 3> defaults;
    // Stands in for each component that the file leaves out: a scaling without "SYDefault" gets 1
    // for y, while a translation or rotation gets 0.
    double absent_default;
};

constexpr LimitFields kLimitFields[] = {
    {TransformChannel::kTranslation, "TAuto", "TEnable", {"TXDefault", "TYDefault", "TZDefault"}, 0.0},
    {TransformChannel::kRotation, "RAuto", "REnable", {"RXDefault", "RYDefault", "RZDefault"}, 0.0},
    {TransformChannel::kScaling, "SAuto", "SEnable", {"SXDefault", "SYDefault", "SZDefault"}, 1.0},
};

constexpr fbx::Word<PivotSetId> kPivotSets[] = {{"Package", PivotSetId::kPrimary},
                                                {"File", PivotSetId::kSecondary}};

// Pairs a field with the setter of the node that takes its value. "TranslationOffset" goes to the
// rotation offset, so the names don't match one to one.
constexpr fbx::Word<void (KFbxNode::*)(PivotSetId, const KFbxVector4&)> kPivotFields[] = {
    {"TranslationOffset", &KFbxNode::SetRotationOffset}, {"RotationPivot", &KFbxNode::SetRotationPivot},
    {"PreRotation", &KFbxNode::SetPreRotation},          {"PostRotation", &KFbxNode::SetPostRotation},
    {"ScalingPivot", &KFbxNode::SetScalingPivot},
};

// Each component falls back on its own, so a file may give just one or two of the three.
KFbxVector4 ReadComponents(KFbx& file, const std::array<const char*, 3>& names, double absent) {
    return {file.FieldReadNamedDouble(names[0], absent), file.FieldReadNamedDouble(names[1], absent),
            file.FieldReadNamedDouble(names[2], absent)};
}

void ReadLimits(KFbx& file, KFbxNode& node) {
    const FieldBlock block{file, "Limits"};
    if (!block) return;
    KFbxLegacyLimits limits(node.GetLimits());
    for (const LimitFields& fields : kLimitFields) {
        limits.SetAuto(fields.channel, fbx::ReadNamedBool(file, fields.automatic, true));
        limits.SetEnable(fields.channel, fbx::ReadNamedBool(file, fields.enable));
        limits.SetDefault(fields.channel, ReadComponents(file, fields.defaults, fields.absent_default));
    }
    limits.SetRotationType(file.FieldReadNamedInt("RType", 1));
    limits.SetRotationAxis(ReadComponents(file, {"RXAxis", "RYAxis", "RZAxis"}, 0.0));
}

void ReadPivots(KFbx& file, KFbxNode& node) {
    const FieldBlock pivots{file, "Pivots"};
    if (!pivots) return;
    for (const auto& [set_name, set] : kPivotSets) {
        const FieldBlock block{file, set_name};
        if (!block) continue;
        // The state is set whenever the block exists, and the values below are read even if the
        // set is disabled.
        node.SetPivotState(
            set, fbx::ReadNamedBool(file, "PivotEnabled") ? PivotState::kEnabled : PivotState::kDisabled);
        for (const auto& [name, setter] : kPivotFields) {
            // A field that is absent leaves the node's present value alone.
            if (const auto value = fbx::ReadNamedDouble3(file, name))
                (node.*setter)(set, KFbxVector4(*value));
        }
    }
}

// The geometry is attached first, or the materials that are nested in it would have no node to go to.
template <class Geometry>
void AddGeometry(ReadContext& context, KFbxNode& node, void (*read)(ReadContext&, Geometry&)) {
    // The type of geometry follows from the signature of the reader that is passed in, so a caller
    // names only the function.
    Geometry* const geometry = Geometry::Create(&context.manager, "");
    if (!geometry) return;
    node.SetNodeAttribute(geometry);
    read(context, *geometry);
}

void ReadNodeAttribute(ReadContext& context, KFbxNode& node) {
    // Null as the default tells a missing field from an empty one: a model without "Type" is read
    // as a mesh, while an empty type goes on to CreateNodeAttribute.
    const char* const type = context.file.FieldReadNamedString("Type", nullptr);
    if (!type) return AddGeometry(context, node, ReadMesh);
    const std::string_view kind = type;
    if (kind == "Nurb") return AddGeometry(context, node, ReadNurb);
    if (kind == "Patch") return AddGeometry(context, node, ReadPatch);
    if (KFbxNodeAttribute* attribute = fbx::CreateNodeAttribute(context, kind, "", nullptr))
        node.SetNodeAttribute(attribute);
}

void ReadLegacyFields(ReadContext& context, KFbxNode& node) {
    if (KFbxCamera* camera = node.GetCamera()) ReadLegacyCameraFields(context.file, *camera);
    // Depends on ReadNodeAttribute having run: a node without an attribute, or with a camera
    // switcher, gets no user properties.
    if (node.GetNodeAttribute() && !node.GetCameraSwitcher()) ReadUserProperties(context, node);
    ReadLimits(context.file, node);
    if (context.IsOn(fbx_option::kPivot)) ReadPivots(context.file, node);
}

}  // namespace

void ReadModel(ReadContext& context, KFbxNode& node) {
    fbx::ReadNodeFields(context, node);
    ReadNodeAttribute(context, node);
    if (context.file.GetLegacyPropertyFlag()) {
        ReadLegacyFields(context, node);
    } else {
        ReadProperties(context, node);
        // The pivots are derived from the property values, so this has to follow ReadProperties.
        node.UpdatePivotsFromProperties();
    }
    fbx::ReadMultiLayerAndMultiTake(context.file, node);
    ReadDefaultChannels(context, node);
}

// The short name is tried first, then the name as given, then the short name with "Model::" before
// it. "Hips" is thus also found if it was entered as "Model::Hips".
KFbxNode* FindModel(const ReadContext& context, std::string_view name) {
    const KString short_name = KFbxRemoveNameSpacePrefix(name);
    KFbxNode* node = context.objects.Find<KFbxNode>(short_name.View());
    if (!node) node = context.objects.Find<KFbxNode>(name);
    return node ? node : context.objects.Find<KFbxNode>(("Model::" + short_name).View());
}

}  // namespace zntkit::fbx5
