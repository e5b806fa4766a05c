/*
 * Creates the objects of the "Objects" section and enters them in the context's map under their
 * header keys. ReadObject handles the types that version 6 treats in its own way and passes the
 * rest to the common reader. Its result decides the registration: null means that nothing was made
 * or that the object is not to be found by key. The camera placement is handed on from object to
 * object down to the model reader.
 */
#include "toolkit/readers/fbx/v6/objects.h"

#include "toolkit/readers/fbx/common/characters.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/poses.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx6 {
namespace {

using fbx::ObjectHeader;
using fbx::ReadContext;

// The fields that stand for switches among a character's properties.
constexpr fbx::Word<const char*> kCharacterSwitches[] = {
    {"CHARACTERIZE", "Characterize"},
    {"LOCK_XFORM", "LockXForm"},
    {"LOCK_PICK", "LockPick"},
};

KFbxObject* MakeModel(ReadContext& context, const ObjectHeader& header, CameraPlacement& last_camera) {
    KFbxNode* const node = fbx::CreateFromReference<KFbxNode>(context, header.name.CStr(), header.reference);
    if (!node) return nullptr;
    context.models.emplace_back(node);
    // Used only when the header has no sub type: a model with the switcher's name then counts as
    // "CameraSwitcher", and one with another name as "Mesh".
    const char* const implied_kind = header.name == kCameraSwitcherName ? "CameraSwitcher" : "Mesh";
    ReadModel(context, *node, *header.sub_type ? header.sub_type : implied_kind, last_camera);
    header.document->ConnectSrcObject(node);
    return node;
}

KFbxObject* MakeNodeAttribute(ReadContext& context, const ObjectHeader& header,
                              CameraPlacement& last_camera) {
    KFbxObject* const attribute =
        CreateNodeAttribute(context, header.sub_type, header.name.CStr(), header.reference, last_camera);
    if (!attribute) return nullptr;
    // The creation has already read the fields of the block, so a property that repeats one of
    // them has the last word.
    context.ReadProperties(*attribute);
    header.document->ConnectSrcObject(attribute);
    return attribute;
}

KFbxObject* MakeCharacter(ReadContext& context, const ObjectHeader& header) {
    KFbxCharacter* const character = KFbxCharacter::CreateInScene(context.scene, header.name.CStr());
    if (!character) return nullptr;
    KFbx& file = context.file;
    context.ReadProperties(*character);
    // Here the fields win over the properties, because they are set afterwards. For example,
    // "LOCK_PICK" is written to the property "LockPick" without a check that the field is there.
    for (const auto& [field, property] : kCharacterSwitches) {
        character->RootProperty.FindChild(property).Set(fbx::ReadNamedBool(file, field));
    }
    // The callback runs for a link's node id and reads that link from the file itself, so it has
    // to consume the link before it returns.
    fbx::ReadCharacterLinks(file, [&](int node_id) {
        KFbxCharacterLink link;
        fbx::ReadCharacterLink(file, link);
        character->SetCharacterLink(node_id, link);
    });
    return character;
}

// Keeps the pose only if it has a scene of its own and that scene could be read; otherwise the new
// object is destroyed again. The caller doesn't register it in either case.
void ReadCharacterPose(ReadContext& context, const ObjectHeader& header) {
    KFbxCharacterPose* const pose = KFbxCharacterPose::CreateInScene(context.scene, header.name.CStr());
    if (pose && !(pose->GetPoseScene() && fbx::ReadPoseScene(context, *pose->GetPoseScene())))
        pose->Destroy();
}

// Answers the object that later sections can name, if any.
KFbxObject* ReadObject(ReadContext& context, const ObjectHeader& header, CameraPlacement& last_camera) {
    const std::string_view type = header.type;
    const std::string_view sub_type = header.sub_type;
    if (type == "Model") return MakeModel(context, header, last_camera);
    if (type == "NodeAttribute") return MakeNodeAttribute(context, header, last_camera);
    // Must come before the test for characters. Without a scene a "Constraint" of sub type
    // "Character" is read as a generic object, so MakeCharacter, which creates its object in the
    // scene, is reached only when there is one.
    if (!context.scene && (type == "GenericNode" || type == "Constraint"))
        return fbx::ReadGenericObject(context, header);
    if (type == "Constraint" && sub_type == "Character") return MakeCharacter(context, header);

    if (type == "SceneInfo") {
        // Without a result the document keeps the information it has.
        if (KFbxDocumentInfo* info = fbx::ReadDocumentInfo(context, sub_type))
            context.document->SetDocumentInfo(info);
        return nullptr;
    }
    if (type == "Pose" && sub_type == "CharacterPose") {
        ReadCharacterPose(context, header);
        return nullptr;
    }
    KFbxObject* const object = fbx::ReadObject(context, header);
    // Other poses are read in full, but are kept out of the map like character poses.
    return type == "Pose" ? nullptr : object;
}

}  // namespace

bool ReadObjects(ReadContext& context, std::span<const KString> object_types, CameraPlacement& last_camera) {
    return fbx::ReadObjectSection(context, object_types, [&](const ObjectHeader& header) {
        // An object that gives null is passed over and doesn't end the section.
        if (KFbxObject* object = ReadObject(context, header, last_camera))
            context.objects.Insert(header.key, *object);
    });
}

}  // namespace zntkit::fbx6
