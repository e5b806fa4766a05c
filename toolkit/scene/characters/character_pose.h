#pragma once

#include "toolkit/object/object.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {

class KFbxCharacter;
class KFbxNode;

// A skeleton with a character mapped onto it, both kept in a small scene that the pose owns.
class KFbxCharacterPose : public KFbxObject {
    ZNT_OBJECT(KFbxCharacterPose)

    // What a reader fills; not the scene that the pose is a member of.
    KFbxScene* GetPoseScene() const;
    KFbxNode* GetRootNode() const;
    // The first character of the pose's scene. A new pose has one; a scene read from a file may not.
    KFbxCharacter* GetCharacter() const;

    // Adds copies of the other's nodes below the root, and maps the character onto them by their names.
    KFbxCharacterPose& Copy(const KFbxCharacterPose& other);
    // Only copies can be made.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KString GetTypeName() const override { return "CharacterPose"; }

protected:
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    // The manager may destroy the scene before the pose.
    WeakObject<KFbxScene> scene_;
};

}  // namespace zntkit
