/*
 * Reads the objects of files that have an "Objects" section, and the poses and document
 * information of the "SceneGenericPersistence" block. For each object header, the type and subtype
 * choose a reader, either one of this generation or the shared one. Objects that come back from it
 * are entered in the context under their key, where later sections find them. Poses and document
 * information go straight to the scene and are not entered.
 */
#include "toolkit/readers/fbx/v5/objects.h"

#include "toolkit/core/ascii.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/poses.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/characters.h"
#include "toolkit/readers/fbx/v5/model.h"
#include "toolkit/readers/fbx/v5/shading.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ObjectHeader;
using fbx::ReadContext;

// The types that the shared object reader handles without help from this generation's readers.
constexpr std::string_view kTypesAsInLaterVersions[] = {"Texture", "Video", "GenericNode", "ControlSetPlug"};
constexpr std::string_view kNodeConstraintKinds[] = {
    "Position From Positions", "Rotation From Rotations",
    "Scale From Scales",       "Parent-Child",
    "Single Chain IK",         "Aim",
};

// The current block is the pose's scene.
void ReadCharacterPose(ReadContext& context, const KString& name) {
    // The pose stays owned here until its nested scene has been read. If there is no pose scene,
    // or reading it fails, the pose is not released and goes away with its owner.
    Owned<KFbxCharacterPose> pose(KFbxCharacterPose::CreateInScene(context.scene, name.CStr()));
    KFbxScene* const pose_scene = pose ? pose->GetPoseScene() : nullptr;
    if (pose_scene && fbx::ReadNestedScene(context, *pose_scene)) pose.release();
}

void AddPose(ReadContext& context, std::string_view type, const KString& name) {
    if (KFbxPose* pose = fbx::ReadPose(context, type, name.CStr())) context.scene->AddSourceObject(pose);
}

void ReadPoseList(ReadContext& context) {
    KFbx& file = context.file;
    while (const FieldScope field{file, "Pose"}) {
        const KString name = fbx::ReadName(file);
        const BlockScope block{file};
        if (!block) continue;
        // The type is a field inside the block here, whereas an object's header carries it as the
        // subtype.
        if (const std::string_view type = file.FieldReadNamedString("Type"); type != "CharacterPose") {
            AddPose(context, type, name);
        } else if (context.IsOn(fbx_option::kCharacter)) {
            // ReadCharacterPose expects to stand in the block of the pose's scene, which is nested
            // one level deeper here than for a pose in the "Objects" section.
            if (const FieldBlock pose_scene{file, "PoseScene"}) ReadCharacterPose(context, name);
        }
    }
}

template <class Object, class Read>
KFbxObject* Make(ReadContext& context, const ObjectHeader& header, Read read) {
    // The object is answered even though `read` reports nothing back; null means that it could not
    // be created, and nothing is read then.
    Object* const object = Object::CreateInScene(context.scene, header.name.CStr());
    if (object) read(context, *object);
    return object;
}

void ReadListedModel(ReadContext& context, KFbxNode& node) {
    // ReadObjects has no separate pass over models, so the list of the context is filled here,
    // before the model's block is read.
    context.models.emplace_back(&node);
    ReadModel(context, node);
}

template <class Deformer>
KFbxObject* MakeDeformer(ReadContext& context, const ObjectHeader& header) {
    // An object that is not of the expected class gives null, and so is not entered for later
    // sections.
    Deformer* const deformer = KFbxObjectCast<Deformer>(fbx::ReadObject(context, header));
    if (deformer) deformer->SetMultiLayer(fbx::ReadNamedBool(context.file, "MultiLayer"));
    return deformer;
}

// Answers the object that later sections can name, if any.
KFbxObject* CreateAndRead(ReadContext& context, const ObjectHeader& header) {
    const std::string_view type = header.type;
    const std::string_view sub_type = header.sub_type;
    if (type == "Model") return Make<KFbxNode>(context, header, ReadListedModel);
    if (type == "Material") return Make<KFbxSurfacePhong>(context, header, ReadMaterial);
    if (type == "Deformer" && sub_type == "Skin") return MakeDeformer<KFbxSkin>(context, header);
    if (type == "Deformer" && sub_type == "Cluster") return MakeDeformer<KFbxCluster>(context, header);
    if (type == "Constraint" && sub_type == "Character")
        return Make<KFbxCharacter>(context, header, ReadCharacter);
    // A constraint of another kind, such as one that is neither listed nor a character, matches no
    // branch below either and is skipped.
    if (ascii::IsOneOf(type, kTypesAsInLaterVersions) ||
        (type == "Constraint" && ascii::IsOneOf(sub_type, kNodeConstraintKinds))) {
        return fbx::ReadObject(context, header);
    }

    if (type == "SceneInfo") {
        context.scene->SetDocumentInfo(fbx::ReadDocumentInfo(context, sub_type));
    } else if (type == "Pose" && sub_type == "CharacterPose") {
        ReadCharacterPose(context, header.name);
    } else if (type == "Pose") {
        AddPose(context, sub_type, header.name);
    }
    return nullptr;
}

}  // namespace

bool ReadObjects(ReadContext& context, std::span<const KString> object_types) {
    return fbx::ReadObjectSection(context, object_types, [&](const ObjectHeader& header) {
        // The key has to be entered while the section is read, because connections refer to
        // objects by it afterwards.
        if (KFbxObject* object = CreateAndRead(context, header)) context.objects.Insert(header.key, *object);
    });
}

void ReadSceneGenericPersistence(ReadContext& context) {
    const FieldBlock block{context.file, "SceneGenericPersistence"};
    if (!block) return;
    ReadPoseList(context);
    context.scene->SetDocumentInfo(fbx::ReadSceneInfo(context));
}

}  // namespace zntkit::fbx5
