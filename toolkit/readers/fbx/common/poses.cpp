/*
 * Reads poses and constraints from the current block, and hands the scene nested in a character
 * pose to an importer of its own. Pose entries find their nodes through the context's object map,
 * so the models must be entered there beforehand. The two ways into a nested scene share one
 * import routine; the "PoseScene" one only wraps it in its field and a temporary property flag.
 */
#include "toolkit/readers/fbx/common/poses.h"

#include "toolkit/core/scope_exit.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/constraints/constraint.h"
#include "toolkit/scene/constraints/node_constraints.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::fbx {
namespace {

// Later versions have the offsets among the properties.
constexpr int kParentConstraintWithOffsetField = 101;

// Whatever isn't listed keeps the setting that the nested importer's own query of the options gave
// it.
constexpr const char* kOptionsOffInPoseScenes[] = {
    fbx_option::kModel, fbx_option::kMaterial, fbx_option::kTexture,   fbx_option::kShape,
    fbx_option::kGobo,  fbx_option::kPivot,    fbx_option::kAnimation, fbx_option::kGlobalSettings,
};

// Some files list the nodes of a pose by their full names but know the models by their short ones.
KFbxNode* ReadPoseNode(ReadContext& context) {
    const FieldScope field{context.file, "Node"};
    if (!field) return nullptr;
    const ObjectKey key = context.ReadKey();
    const auto* name = std::get_if<std::string_view>(&key);
    // The key is tried as it stands first; only a name that finds nothing is tried again without
    // its prefix. An id that finds nothing stays null.
    KFbxNode* const node = context.objects.Find<KFbxNode>(key);
    return node || !name ? node : context.objects.Find<KFbxNode>(KFbxRemoveNameSpacePrefix(*name).View());
}

void ReadPoseEntries(ReadContext& context, KFbxPose& pose) {
    KFbx& file = context.file;
    // The stated count is only an upper bound: with a count of 5 and three entries, the fourth
    // pass finds no field and ends the loop. Zero or a negative count reads nothing.
    for (int left = file.FieldReadNamedInt("NbPoseNodes"); left > 0; --left) {
        const FieldScope entry{file, "PoseNode"};
        if (!entry) break;
        const BlockScope block{file};
        if (!block) continue;
        const KFbxGeneralMatrix matrix(ReadNamedMatrix(context, "Matrix").value_or(kIdentityMatrix));
        // Entries of a bind pose are never local, and their "Local" field isn't even looked at.
        const bool local = !pose.IsBindPose() && ReadNamedBool(file, "Local");
        pose.Add(ReadPoseNode(context), matrix, local, /*skip_checks=*/true);
    }
}

// The field has room for the offsets of the first source only.
void ReadParentOffsets(KFbx& file, const KFbxPropertyHandle& root) {
    constexpr std::string_view kRotationSuffix = KFbxConstraintParent::kRotationOffsetSuffix;
    // The walk finds only properties that exist already, which is why ReadConstraint reads the
    // properties before it comes here.
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        const std::string_view name = property.GetName();
        if (!name.ends_with(kRotationSuffix)) continue;
        std::array<double, 6> offsets{};
        file.FieldReadNamedDoubles("Offset", offsets);
        // Rotation comes first, then translation: 10, 20, 30, 1, 2, 3 gives the rotation (10, 20,
        // 30) and the translation (1, 2, 3, 0).
        property.Set(KFbxDouble3{offsets[0], offsets[1], offsets[2]});
        // What remains without the suffix is the source's name, from which the name of the
        // matching translation property is built.
        const KString source = name.substr(0, name.size() - kRotationSuffix.size());
        root.FindChild((source + KFbxConstraintParent::kTranslationOffsetSuffix).CStr())
            .Set(KFbxDouble4{offsets[3], offsets[4], offsets[5], 0.0});
        return;
    }
}

}  // namespace

KFbxPose* ReadPose(ReadContext& context, std::string_view type, const char* name) {
    const bool bind_pose = type == "BindPose";
    KFbxPose* const pose =
        bind_pose || type == "RestPose" ? KFbxPose::Create(&context.manager, name) : nullptr;
    if (!pose) return nullptr;
    // Has to precede the entries, as ReadPoseEntries asks the pose whether it is a bind pose.
    pose->SetIsBindPose(bind_pose);
    if (context.dialect.objects.poses_read_properties) context.ReadProperties(*pose);
    ReadPoseEntries(context, *pose);
    return pose;
}

bool ReadConstraint(ReadContext& context, KFbxConstraint& constraint) {
    if (!context.IsOn(fbx_option::kConstraint)) return false;
    context.ReadProperties(constraint);
    if (constraint.GetConstraintType() == ConstraintType::kParent &&
        context.file.FieldReadNamedInt("Version") == kParentConstraintWithOffsetField) {
        ReadParentOffsets(context.file, constraint.RootProperty);
    }
    return true;
}

bool ReadNestedScene(ReadContext& context, KFbxScene& scene) {
    const Owned<KFbxImporter> importer(KFbxImporter::Create(&context.manager, ""));
    const Owned<KFbxStreamOptions> options = importer ? importer->GetFbxReadOptions(&context.file) : nullptr;
    if (!options) return false;
    for (const char* option : kOptionsOffInPoseScenes) {
        options->GetOption(option).Set(false);
    }
    // The import goes on in the same file object, so the file must stand in the scene's block when
    // this is called.
    return importer->ImportFromFbxObject(&scene, options.get(), &context.file);
}

bool ReadPoseScene(ReadContext& context, KFbxScene& scene) {
    KFbx& file = context.file;
    const FieldBlock block{file, "PoseScene"};
    if (!block) return false;
    // The flag is captured here, before it is changed below, and is put back whether or not the
    // import succeeds.
    const ScopeExit restore(
        [&, legacy = file.GetLegacyPropertyFlag()] { file.SetLegacyPropertyFlag(legacy); });
    file.SetLegacyPropertyFlag(true);
    return ReadNestedScene(context, scene);
}

}  // namespace zntkit::fbx
