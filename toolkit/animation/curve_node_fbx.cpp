// Reading channel trees from the fields of an FBX file. The recursion follows the file's blocks, whose depth
// the field layer limits.
#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/time_warp_set.h"
#include "toolkit/animation/transform_channels.h"
#include "toolkit/io/file/field_scope.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {
namespace {

// Old files append a remark to a name, as in "Smile (Shape)".
std::string_view WithoutRemark(std::string_view name) {
    // At most two blanks go with the remark: "Smile (Shape)" becomes "Smile", while three blanks
    // before the parenthesis would leave one.
    constexpr int kMaxBlanks = 2;
    const std::size_t parenthesis = name.find('(');
    if (parenthesis == std::string_view::npos) return name;
    name = name.substr(0, parenthesis);
    for (int i = 0; i < kMaxBlanks && name.ends_with(' '); ++i) {
        name.remove_suffix(1);
    }
    return name;
}

// Reads the "Channel" fields of the current block into the children of one node.
class ChannelReader {
public:
    explicit ChannelReader(KFCurveNode& parent) : parent_(parent) {}

    KFCurveNode* ReadNext(KFbx& file, ChannelReadOptions options) {
        while (const FieldScope field{file, "Channel"}) {
            const std::string_view name = file.FieldReadString();
            KFCurveNode* channel = FindChildForField(name);
            if (!channel && (parent_.GetCurve() || !options.create_missing)) {
                // The options are a copy, so after a skipped field colours stay off just for the
                // channel that this call goes on to read.
                options.read_color = false;
                continue;
            }
            // The child joins its parent before its block is read, because FbxRetrieveTimeWarp may
            // hand the warp to the parent.
            if (!channel) channel = parent_.Get(parent_.Add(KFCurveNodeCreate(name)));
            channel->FbxRetrieve(file, options);
            // Must follow FbxRetrieve, which sets the layer id that decides here.
            TieToBaseLayer(*channel);
            return channel;
        }
        return nullptr;
    }

private:
    // Not by AnswersTo: a file's "T" is the translation, which outranks an earlier child only named "T".
    KFCurveNode* FindChildForField(std::string_view name) {
        if (const KDataType* type = TransformChannelType(name)) {
            if (KFCurveNode* child = parent_.FindChildByDataType(type)) return child;
        }
        // The full name goes first: "Smile (Shape)" finds "Smile" only if no child has the whole
        // name. A child created for want of both keeps the remark.
        if (KFCurveNode* child = ChildNamed(parent_, name)) return child;
        const std::string_view bare_name = WithoutRemark(name);
        return bare_name == name ? nullptr : ChildNamed(parent_, bare_name);
    }

    // A channel of a layer whose base has no such channel stays its own root.
    void TieToBaseLayer(KFCurveNode& channel) {
        // A parent that is its own root has no base to look in. Sharing the base's name record
        // makes a later rename reach both.
        if (channel.GetLayerId() < 1 || parent_.GetLayerRoot() == &parent_) return;
        if (KFCurveNode* base = ChildNamed(*parent_.GetLayerRoot(), channel.GetName())) {
            channel.SetLayerRoot(base);
            channel.SetNameRecord(*base);
        }
    }

    static KFCurveNode* ChildNamed(const KFCurveNode& parent, std::string_view name) {
        return parent.Get(parent.FindIndexByName(name));
    }

    KFCurveNode& parent_;
};

bool NameContains(const KFCurveNode& node, std::string_view text) {
    return std::string_view(node.GetName()).find(text) != std::string_view::npos;
}

// Version 4000 layered the transform channels as such only under their one-letter names.
bool HadPlainLayers(const KFCurveNode& node, const KFbx& file) {
    constexpr int kVersion = 4000;
    for (const TransformChannelNames& names : kTransformChannels) {
        const std::string_view letter = names.channel;
        // A node of the translation's data type called "Lcl Translation" answers to "T" without
        // having that name, so it passes all three tests. The first letter that passes settles the
        // answer.
        if (node.AnswersTo(letter) && !node.HasName(letter) && NameContains(node, letter)) {
            return file.ProjectGetSectionVersion(file.ProjectGetCurrentSection()) == kVersion;
        }
    }
    return false;
}

}  // namespace

KFCurveNode* KFCurveNode::FbxRetrieveChannel(KFbx& file, KFCurveNode& parent, ChannelReadOptions options) {
    return ChannelReader(parent).ReadNext(file, options);
}

void KFCurveNode::FbxRetrieveChannels(KFbx& file, ChannelReadOptions options) {
    ChannelReader reader(*this);
    while (reader.ReadNext(file, options)) {
    }
}

std::unique_ptr<KFCurveNode> KFCurveNode::FbxRetrieveRoot(KFbx& file, ChannelReadOptions options) {
    const FieldScope field{file, "Channel"};
    if (!field) return nullptr;
    auto root = KFCurveNodeCreate(file.FieldReadString());
    // The new root has no children to match, so without this each channel in its block would be
    // skipped.
    options.create_missing = true;
    root->FbxRetrieve(file, options);
    return root;
}

bool KFCurveNode::FbxRetrieveNamedChannel(KFbx& file, ChannelReadOptions options) {
    const FieldScope field{file, "Channel"};
    if (!field) return false;
    Rename(file.FieldReadString());
    return FbxRetrieve(file, options);
}

bool KFCurveNode::FbxRetrieve(KFbx& file, ChannelReadOptions options) {
    if (const BlockScope block{file}) {
        FbxRetrieveUserName(file);
        // This comes before the channels because a curve made here keeps ReadNext from adding
        // children. A node with children but no curve reads no keys of its own.
        if (curve_) {
            KFCurveRetrieve(file, *curve_, options.defaults_only, options.read_color);
        } else if (children_.empty()) {
            curve_ = KFCurveRetrieveNew(file, options.defaults_only, options.read_color);
        }
        FbxRetrieveLayerType(file);
        FbxRetrieveChannels(file, options);
        // The base's children must exist by now, since TieToBaseLayer looks for the layer's
        // channels among them. The layer type is also set already, for the shell takes over this
        // node's settings.
        FbxRetrieveLayerChannel(file, options.defaults_only);
        FbxRetrieveTimeWarp(file);
    }
    // Runs after the channels, whose number decides whether a rotation gets its type, and also
    // when the field has no block.
    InferLayerType(file);
    cache_.count = 0;
    return true;
}

void KFCurveNode::FbxRetrieveLayerInfo(KFbx& file, bool defaults_only) {
    FbxRetrieveLayerType(file);
    FbxRetrieveLayerChannel(file, defaults_only);
    FbxRetrieveTimeWarp(file);
    InferLayerType(file);
    cache_.count = 0;
}

void KFCurveNode::FbxRetrieveUserName(KFbx& file) {
    if (const std::string_view name = file.FieldReadNamedString("UserName"); !name.empty()) SetUserName(name);
}

KFCurveNode* KFCurveNode::FbxRetrieveLayerChannel(KFbx& file, bool defaults_only) {
    const FieldScope field{file, "LayerChannel"};
    if (!field) return nullptr;
    // The old layer, which SetLayer hands back, is destroyed here with those above it. The nested
    // FbxRetrieve may meet a further "LayerChannel" and so builds the chain upwards; passing on
    // layer_root_ makes layer 2 point to the base, not to layer 1.
    SetLayer(CreateShell(*this));
    layer_->SetLayerRoot(layer_root_);
    layer_->FbxRetrieve(file, {.defaults_only = defaults_only});
    return GetLayer();
}

void KFCurveNode::FbxRetrieveLayerType(KFbx& file) {
    layer_id_ = file.FieldReadNamedInt("LayerID");
    const int type = file.FieldReadNamedInt("LayerType");
    // Numbers outside 0 to 4 are caught before the cast and count as plain.
    const bool known = type >= 0 && type <= static_cast<int>(KFCurveNodeLayerType::kQuaternion);
    SetLayerType(known ? static_cast<KFCurveNodeLayerType>(type) : KFCurveNodeLayerType::kPlain);
}

void KFCurveNode::FbxRetrieveTimeWarp(KFbx& file) {
    const int id = file.FieldReadNamedInt("TimeWarpID");
    std::shared_ptr<KFCurveNode> warp = id != 0 ? KFCurveFindTimeWarp(id) : nullptr;
    if (!warp) return;
    // Files name the warp of a vector on its components.
    const bool component = parent_ && layer_id_ == 0 && (HasName("X") || HasName("Y") || HasName("Z"));
    (component ? parent_ : this)->SetTimeWarp(std::move(warp));
}

// Older files don't store the layer type, so the transform channels get theirs from what they are.
void KFCurveNode::InferLayerType(const KFbx& file) {
    const auto& [translation, rotation, scaling] = kTransformChannels;
    if (AnswersTo(rotation.channel)) {
        // Composing Euler angles takes three components, so with any other number that type is
        // withdrawn, while a different stored type stays.
        if (GetCount() == 3) {
            layer_type_ = rotation.layer_type;
        } else if (layer_type_ == rotation.layer_type) {
            layer_type_ = KFCurveNodeLayerType::kPlain;
        }
    }
    // The name counts even without the data type; if it holds both words, the scaling below wins.
    if (AnswersTo(translation.channel) || NameContains(*this, "Translation")) {
        layer_type_ = translation.layer_type;
    }
    if (AnswersTo(scaling.channel) || NameContains(*this, "Scaling")) {
        layer_type_ = scaling.layer_type;
    }
    // Comes last so that it overrides the types set above.
    if (HadPlainLayers(*this, file)) layer_type_ = KFCurveNodeLayerType::kPlain;
}

}  // namespace zntkit
