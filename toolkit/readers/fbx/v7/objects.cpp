/*
 * Sorts the object types, has the common section reader walk them, and makes an object from the
 * header that it passes for an entry. CreateAndRead chooses a function by type and sub type, and
 * leaves what has no rule of its own here to the common readers. A result that isn't null goes
 * into context.objects under the header's key; null keeps the id out of the map without failing
 * the section.
 */
#include "toolkit/readers/fbx/v7/objects.h"

#include <algorithm>

#include "toolkit/readers/fbx/common/nodes.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/poses.h"
#include "toolkit/scene/attributes/node_attribute.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx7 {
namespace {

using fbx::ObjectHeader;
using fbx::ReadContext;

// Objects are read before those that may name them. Types that aren't listed keep the file's order.
constexpr std::string_view kOtherTypes = "";
constexpr std::string_view kTypeOrder[] = {"NodeAttribute",  "Model",     "Material",   "Texture",
                                           "Video",          kOtherTypes, "Constraint", "TimelineX",
                                           "TimelineXTrack", "Clip",      "Folder"};

// An unlisted type gets the place of kOtherTypes, between "Video" and "Constraint". The sort has
// to be stable for such types to keep their order: "Clip", "Geometry", "Model", "Deformer" becomes
// "Model", "Geometry", "Deformer", "Clip".
void OrderObjectTypes(std::vector<KString>& types) {
    const auto place = [](const KString& type) {
        const auto listed = std::ranges::find(kTypeOrder, type.View());
        return listed != std::end(kTypeOrder) ? listed : std::ranges::find(kTypeOrder, kOtherTypes);
    };
    std::stable_sort(types.begin(), types.end(),
                     [&](const KString& a, const KString& b) { return place(a) < place(b); });
}

KFbxObject* ReadModel(ReadContext& context, const ObjectHeader& header) {
    KFbxNode* const node = fbx::CreateFromReference<KFbxNode>(context, header.name.CStr(), header.reference);
    if (!node) return nullptr;
    context.models.emplace_back(node);
    fbx::ReadNodeFields(context, *node);
    context.ReadProperties(*node);
    // Has to follow ReadProperties, since the pivots are taken from the values that it reads.
    node->UpdatePivotsFromProperties();
    fbx::ReadMultiLayerAndMultiTake(context.file, *node);
    header.document->ConnectSrcObject(node);
    return node;
}

KFbxObject* ReadNodeAttribute(ReadContext& context, const ObjectHeader& header) {
    // ReadSections has put the scene's root node into the map under this id, so an attribute that
    // bears it is dropped.
    if (header.key == fbx::ObjectKey(kRootNodeId)) return nullptr;
    KFbxNodeAttribute* const attribute =
        fbx::CreateNodeAttribute(context, header.sub_type, header.name.CStr(), header.reference);
    // A sub type for which no attribute can be made is read as a generic object, so its id can
    // still enter the map.
    if (!attribute) return fbx::ReadGenericObject(context, header, fbx::ClassKind::kNodeAttribute);
    context.ReadProperties(*attribute);
    header.document->ConnectSrcObject(attribute);
    return attribute;
}

KFbxObject* ReadCharacterPose(ReadContext& context, const ObjectHeader& header) {
    if (!KFbxObjectCast<KFbxScene>(header.document)) return nullptr;
    // Owned holds the pose until its own scene has been read. If that fails, the pose is dropped
    // and its id stays out of the map.
    Owned<KFbxCharacterPose> pose(KFbxCharacterPose::CreateInScene(header.document, header.name.CStr()));
    if (!pose) return nullptr;
    context.ReadProperties(*pose);
    KFbxScene* const pose_scene = pose->GetPoseScene();
    return pose_scene && fbx::ReadPoseScene(context, *pose_scene) ? pose.release() : nullptr;
}

// Null when there is nothing that others could name by its id.
KFbxObject* CreateAndRead(ReadContext& context, const ObjectHeader& header) {
    const std::string_view type = header.type;
    const std::string_view sub_type = header.sub_type;
    if (type == "SceneInfo") return nullptr;
    if (type == "Model") return ReadModel(context, header);
    if (type == "NodeAttribute") return ReadNodeAttribute(context, header);
    if (type == "Pose" && sub_type == "CharacterPose") return ReadCharacterPose(context, header);
    if (type == "Constraint" && sub_type == "Character") {
        KFbxCharacter::CreateInScene(header.document, header.name.CStr());
        return nullptr;
    }
    return fbx::ReadObject(context, header);
}

}  // namespace

bool ReadObjects(ReadContext& context, std::vector<KString> object_types) {
    OrderObjectTypes(object_types);
    return fbx::ReadObjectSection(context, object_types, [&](const ObjectHeader& header) {
        if (KFbxObject* object = CreateAndRead(context, header)) context.objects.Insert(header.key, *object);
    });
}

}  // namespace zntkit::fbx7
