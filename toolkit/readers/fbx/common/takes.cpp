#include "toolkit/readers/fbx/common/takes.h"

#include <algorithm>

#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/transform_channels.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/path.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/take_filters.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx {
namespace {

constexpr std::string_view kAnimatedTypes[] = {"Model",      "Shader",     "Renderer",   "Texture",
                                               "Material",   "Constraint", "Video",      "Device",
                                               "Instrument", "Set",        "Story Take", "GenericObject"};

// Any other name has to be that of a node.
constexpr std::string_view kContainerPrefixes[] = {
    "Constraint::", "GenericNode::", "Texture::", "Material::"};

bool IsOrdinaryRelativePath(std::string_view path) {
    if (path.empty() || IsPathSeparator(path.front())) return false;
    for (std::string_view part; !(part = ascii::TakeToken(path, "/\\")).empty();) {
        if (part != "." && part != ".." && !IsPlainFileName(part)) return false;
    }
    return true;
}

void ReadTakeLayerNames(KFbx& file, KFbxTakeInfo& take) {
    const FieldBlock block{file, "LayerNames"};
    if (!block) return;
    take.layers.clear();
    while (const FieldScope layer{file, "LN"}) {
        const int id = file.FieldReadInt();
        take.layers.push_back({file.FieldReadString(), id});
    }
    take.current_layer = file.FieldReadNamedInt("CurrentLayer", KFbxTakeInfo::kNoLayer);
}

void ReadTimeWarps(KFbx& file, TimeWarpSet& warps) {
    const FieldBlock section{file, "TimeWarps"};
    if (!section) return;
    while (const FieldScope field{file, "TW"}) {
        const int id = file.FieldReadInt();
        const BlockScope block{file};
        if (!block) continue;
        if (std::unique_ptr<KFCurveNode> warp = KFCurveNode::FbxRetrieveRoot(file))
            warps.emplace(id, std::move(warp));
    }
}

void ReadTakeContent(ReadContext& context, KFbx& file, KFbxTakeInfo& take,
                     const TakeObjectsReader& read_objects) {
    ReadTakeLayerNames(file, take);
    TimeWarpSet& warps = context.scene->AddKeyedSet(take.import_name);
    ReadTimeWarps(file, warps);
    take.SetThumbnail(ReadThumbnail(context));
    const TimeWarpSetScope current_warps(warps);
    read_objects(file, take);
}

bool FailWithTakeFile(ReadContext& context, const KFbx& file) {
    const int code = file.GetLastErrorID();
    const bool shared = code == KFbx::kFileCorrupted || code == KFbx::kFileNotOpened;
    context.reader.GetError().SetLastError(
        shared ? static_cast<KFbxReader::Error>(code) : KFbxReader::Error::kFileLayer,
        file.GetLastErrorString());
    return false;
}

bool ReadTake(ReadContext& context, KFbxTakeInfo& take, const TakeObjectsReader& read_objects) {
    std::optional<TakeFile> own_file;
    if (const char* name = context.file.FieldReadNamedString("FileName", nullptr)) {
        own_file.emplace(context.file, name);
        if (!own_file->IsOpen() && !context.file.IsVersionAtLeast2000())
            return FailWithTakeFile(context, own_file->Get());
    }
    ReadTakeContent(context, own_file && own_file->IsOpen() ? own_file->Get() : context.file, take,
                    read_objects);
    ApplyTakeOffset(*context.scene, take);
    return true;
}

// The components of a vector are taken in their order, whatever the file calls them.
void ReadPropertyChannel(KFbx& file, const KFbxPropertyHandle& property, const char* take_name) {
    KFCurveNode* const channel = property.GetKFCurveNode(true, take_name);
    if (!channel) return;
    if (channel->GetCount() == 0) {
        channel->FbxRetrieve(file);
    } else if (const BlockScope block{file}) {
        channel->FbxRetrieveUserName(file);
        for (const std::unique_ptr<KFCurveNode>& component : channel->GetChildren()) {
            component->FbxRetrieveNamedChannel(file);
        }
        channel->FbxRetrieveLayerInfo(file, false);
    }
}

struct AnimatedObject {
    KFbxPropertyHandle FindProperty(const char* name) const {
        const KFbxPropertyHandle own = object.RootProperty.FindChild(name);
        return own.IsValid() || !attribute ? own : attribute->RootProperty.FindChild(name);
    }

    KFbxTakeNodeContainer& object;
    KFbxNodeAttribute* attribute;
    const char* take_name;
};

// The field layer limits the depth.
void ReadChannels(KFbx& file, const AnimatedObject& target, bool inside_transform) {
    while (const FieldScope channel{file, "Channel"}) {
        const char* name = file.FieldReadString();
        if (std::string_view(name) == kTransformChannelName) {
            if (const BlockScope block{file}) ReadChannels(file, target, true);
            continue;
        }
        const TransformChannelNames* transform = inside_transform ? TransformChannelNamed(name) : nullptr;
        if (transform) name = transform->property;
        ReadPropertyChannel(file, target.FindProperty(name), target.take_name);
    }
}

KFbxTakeNodeContainer* ReadTarget(const ReadContext& context, KFbx& file) {
    const bool by_id = context.dialect.syntax.object_keys == ObjectKeys::kIds;
    const std::int64_t id = by_id ? file.FieldReadInt64() : 0;
    const std::string_view name = file.FieldReadString();
    const ObjectKey key = by_id ? ObjectKey(id) : ObjectKey(name);
    for (const std::string_view prefix : kContainerPrefixes) {
        if (name.find(prefix) != std::string_view::npos)
            return context.objects.Find<KFbxTakeNodeContainer>(key);
    }
    const KFbxCameraSwitcher* const switcher = context.scene->GetCameraSettings().GetCameraSwitcher();
    if (switcher && !by_id && (name == kCameraSwitcherName || name == "Model::Camera Switcher"))
        return switcher->GetNode();
    return context.objects.Find<KFbxNode>(key);
}

void EnterTake(KFbxTakeNodeContainer& object, const char* take_name) {
    object.CreateTakeNode(take_name);
    object.SetCurrentTakeNode(take_name);
}

void ReadAnimatedObject(ReadContext& context, KFbx& file, KFbxTakeNodeContainer& object,
                        const char* take_name, bool merge) {
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&object);
    const AnimatedObject target{object, node ? node->GetNodeAttribute() : nullptr, take_name};
    EnterTake(object, take_name);
    if (target.attribute) EnterTake(*target.attribute, take_name);
    if (const BlockScope block{file}) {
        ReadChannels(file, target, false);
        if (merge)
            MergeLayerAndTimeWarp(*object.GetCurrentTakeNode()->GetKFCurveNode(), context.baked_samples);
    }
    object.SetCurrentTakeNode(0);
}

// The names of the fields that may hold the channels of an object.
std::vector<std::string_view> ListAnimatedTypes(const KFbxManager& manager) {
    std::vector<std::string_view> types(std::begin(kAnimatedTypes), std::end(kAnimatedTypes));
    for (KFbxClassId id = manager.GetNextClass({}); id.IsValid(); id = manager.GetNextClass(id)) {
        if (const std::string_view type = id.GetFbxFileTypeName(); !type.empty()) types.push_back(type);
    }
    return types;
}

}  // namespace

TakeFile::TakeFile(const KFbx& main_file, TextView name) {
    if (!IsOrdinaryRelativePath(name)) {
        file_.GetError().SetLastErrorID(KFbx::kFileNotOpened);
        return;
    }
    file_.SetFbx7Enabled(main_file.IsFbx7Enabled());
    open_ = file_.ProjectOpenFile(main_file.GetFullFilePath(name));
}

bool ReadTakes(ReadContext& context, const TakeObjectsReader& read_objects) {
    HookVector<KFbxTakeInfo>& takes = context.options->take_infos;
    if (!context.scene || takes.empty() || !context.IsOn(fbx_option::kAnimation)) return true;
    TakesByName take_by_name;
    for (KFbxTakeInfo& take : takes) {
        if (!take.name.IsEmpty()) take_by_name.emplace(take.name.View(), &take);
    }

    KFbx& file = context.file;
    KFbxScene& scene = *context.scene;
    bool all_read = true;
    if (const FieldBlock section{file, "Takes"}) {
        while (const FieldScope field{file, "Take"}) {
            const auto found = take_by_name.find(file.FieldReadString());
            if (found == take_by_name.end() || !found->second->select) continue;
            const BlockScope block{file};
            if (!block) continue;
            const bool read = ReadTake(context, *found->second, read_objects);
            if (read) scene.AppendTakeInfo(*found->second);
            all_read &= read;
        }
    }

    const KString chosen = context.options->GetOption(fbx_option::kCurrentTakeName).Get<KString>();
    if (!scene.GetTakeInfos().empty())
        scene.SetCurrentTakeName(scene.GetTakeInfo(chosen) ? chosen.CStr() : kDefaultTakeName);
    return all_read;
}

bool ReadTakes(ReadContext& context) {
    const std::vector<std::string_view> types = ListAnimatedTypes(context.manager);
    const bool merge = context.IsOn(fbx_option::kMergeLayerAndTimeWarp);
    return ReadTakes(context, [&](KFbx& file, KFbxTakeInfo& take) {
        for (const std::string_view type : types) {
            while (const FieldScope field{file, type}) {
                if (KFbxTakeNodeContainer* object = ReadTarget(context, file))
                    ReadAnimatedObject(context, file, *object, take.import_name.CStr(), merge);
            }
        }
    });
}

}  // namespace zntkit::fbx
