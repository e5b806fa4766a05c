/*
 * Reads animation curves into the scene's objects, both the default values in a model's own block
 * and the contents of the file's takes. For a take, objects are found by type and name, get a take
 * node that is made current, and have their channels read into it. Channels of cameras and lights
 * are handled separately, because they belong to the attribute and not to the node. Default values
 * are copied from the curves into the properties, and for takes, layers and time warps can be
 * merged once the curves are in. Constraints are looked up by a table built at the start, so they
 * must be in the scene by then.
 */
#include "toolkit/readers/fbx/v5/takes.h"

#include "toolkit/animation/curve_node.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/readers/fbx/common/take_filters.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/model.h"
#include "toolkit/readers/fbx/v5/settings.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/constraints/constraint.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/generic_node.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ReadContext;

// The take name has to be that of the object's current take, since node channels go to the current
// take and attribute channels to the one named here.
struct ChannelRequest {
    const char* take_name;
    ChannelReadOptions options{};
    bool merge = false;
};

// Reading a curve tells nobody, so a property has to be given the defaults of its channel.
void AdoptDefaults(const KFbxPropertyHandle& property, KFCurveNode& channel) {
    const bool is_vector = property.GetValueKind() == eValueDouble3;
    // The property's present value is the starting point, so a component that the channel doesn't
    // supply keeps it. For a single number, only the first component is written back.
    KFbxDouble3 value = is_vector ? property.Get<KFbxDouble3>() : KFbxDouble3{property.Get<double>()};
    // Defaults have no animation, so the value at time zero stands for the whole channel.
    channel.Evaluate(value, KTime());
    is_vector ? property.Set(value) : property.Set(value[0]);
}

// The channels of a camera or a light stand among those of its model, but are looked up on the attribute.
void ReadAttributeChannels(ReadContext& context, KFbx& file, const KFbxNodeAttribute& attribute,
                           const ChannelRequest& request) {
    // The fields are addressed by number, so it doesn't matter that the node's own channels were
    // already read from the same block.
    for (int i = 0; const FieldScope field{file, "Channel", i}; ++i) {
        const KFbxPropertyHandle property = attribute.RootProperty.FindChild(file.FieldReadString());
        // Channels of the model, such as its transform, find no animatable property on the
        // attribute and are skipped.
        KFCurveNode* const channel = property.GetFlag(PropertyFlag::kAnimatable)
                                         ? property.GetKFCurveNode(true, request.take_name)
                                         : nullptr;
        if (!channel) continue;
        channel->FbxRetrieve(file, request.options);
        if (request.options.defaults_only) AdoptDefaults(property, *channel);
        if (request.merge) fbx::MergeLayerAndTimeWarp(*channel, context.baked_samples);
    }
}

// Into the object's current take, which is the one requested.
void ReadChannels(ReadContext& context, KFbx& file, KFbxTakeNodeContainer& object,
                  const ChannelRequest& request) {
    // The caller has to give the object a current take node first, as the result is used without a
    // test.
    KFCurveNode& root = *object.GetCurrentTakeNode()->GetKFCurveNode();
    root.FbxRetrieveChannels(file, request.options);
    // A node with geometry never takes the attribute branch. In legacy files its shape channels
    // are read with those of the node, then handed over to the geometry.
    if (const KFbxNode* node = KFbxObjectCast<KFbxNode>(&object)) {
        if (KFbxGeometry* geometry = node->GetGeometry()) {
            if (context.file.GetLegacyPropertyFlag()) geometry->MigrateShapeChannels(request.take_name);
        } else if (const KFbxNodeAttribute* attribute = node->GetNodeAttribute()) {
            ReadAttributeChannels(context, file, *attribute, request);
        }
    }
    // Merging comes last, when the channels below the root are complete. Attribute channels lie
    // outside this root and were merged one by one.
    if (request.merge) fbx::MergeLayerAndTimeWarp(root, context.baked_samples);
}

// Reads the objects of one take after the other.
class TakeContentReader {
public:
    explicit TakeContentReader(ReadContext& context)
        : context_(context),
          scene_(*context.scene),
          merge_(context.IsOn(fbx_option::kMergeLayerAndTimeWarp)) {
        // When constraints share a name, the first one stays in the table and the later ones can't
        // be found by it.
        for (KFbxConstraint* constraint : scene_.Sources<KFbxConstraint>()) {
            constraints_.emplace(constraint->GetName(), constraint);
        }
    }

    void Read(KFbx& file, const KFbxTakeInfo& take) const;

private:
    KFbxTakeNodeContainer* FindObject(std::string_view type, std::string_view full_name) const;

    ReadContext& context_;
    KFbxScene& scene_;
    bool merge_;
    HookMap<KString, KFbxConstraint*, TextHash, std::equal_to<>> constraints_;
};

struct AnimatedType {
    std::string_view name;
    // Only those of these types are merged, and count as progress.
    bool is_visible;
};

// Objects are read type by type in this order, whatever their order in the file.
constexpr AnimatedType kAnimatedTypes[] = {
    {"Model", true}, {"GenericNode", false}, {"Texture", true}, {"Material", true}, {"Constraint", false},
};

KFbxTakeNodeContainer* TakeContentReader::FindObject(std::string_view type,
                                                     std::string_view full_name) const {
    // The other lookups work with the name without its prefix, but FindModel gets the full one.
    const KString name = KFbxRemoveNameSpacePrefix(full_name);
    if (type == "GenericNode") return scene_.GetGenericNode(name);
    if (type == "Texture") return scene_.GetTexture(name);
    if (type == "Material") return scene_.GetMaterial(name);
    if (type == "Constraint") {
        const auto found = constraints_.find(name.View());
        return found != constraints_.end() ? found->second : nullptr;
    }
    // The camera switcher isn't searched for among the models: its node comes from the camera
    // settings, and the result is null if there is no switcher.
    if (FixProducerCameraName(name) != kCameraSwitcherName) return FindModel(context_, full_name);
    const KFbxCameraSwitcher* const switcher = scene_.GetCameraSettings().GetCameraSwitcher();
    return switcher ? switcher->GetNode() : nullptr;
}

void TakeContentReader::Read(KFbx& file, const KFbxTakeInfo& take) const {
    const char* const take_name = take.import_name.CStr();
    const KString status = "Retrieving take " + take.import_name;
    // The fields are counted first so that progress can be given as a share of the whole.
    int total = 0;
    for (const AnimatedType& type : kAnimatedTypes) {
        if (type.is_visible) total += file.FieldGetInstanceCount(type.name);
    }

    int done = 0;
    for (const AnimatedType& type : kAnimatedTypes) {
        while (const FieldScope field{file, type.name}) {
            // With 4 visible objects the reports are 0, 25, 50 and 75. Objects that aren't found
            // count too, as the total includes them. The total can't be zero here, because this
            // very field was counted in it.
            if (type.is_visible)
                context_.importer.ReportProgress(
                    status, "", static_cast<float>(done++) * 100.0f / static_cast<float>(total));
            KFbxTakeNodeContainer* const object = FindObject(type.name, file.FieldReadString());
            if (!object) continue;
            // The take node is created and made current before reading, because channels go to the
            // current one. It exists even if the field has no block, and then stays without curves
            // from the file.
            object->CreateTakeNode(take_name);
            object->SetCurrentTakeNode(take_name);
            if (const BlockScope block{file})
                ReadChannels(context_, file, *object,
                             {.take_name = take_name, .merge = merge_ && type.is_visible});
            // The object goes back to its first take node, so the take just read doesn't stay
            // current.
            object->SetCurrentTakeNode(0);
        }
    }
}

}  // namespace

void ReadDefaultChannels(ReadContext& context, KFbxNode& node) {
    // Without channels the node's properties keep their values.
    if (context.file.FieldGetInstanceCount("Channel") == 0) return;
    ReadChannels(context, context.file, node, {kDefaultTakeName, {.defaults_only = true}});
    // The transform channels were read through the root, which leaves their properties untouched,
    // so they are updated here. Attribute properties already were while their channels were read.
    for (const auto* property : {&node.LclTranslation, &node.LclRotation, &node.LclScaling}) {
        if (KFCurveNode* channel = node.FindCurrentPropertyChannel(*property))
            AdoptDefaults(*property, *channel);
    }
}

bool ReadTakes(ReadContext& context) {
    // One reader serves all takes, so the constraints are listed once. It has to outlive the call,
    // since the callback refers to it.
    const TakeContentReader content(context);
    return fbx::ReadTakes(context, [&](KFbx& file, KFbxTakeInfo& take) { content.Read(file, take); });
}

}  // namespace zntkit::fbx5
