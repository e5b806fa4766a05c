#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "toolkit/animation/time_warp_set.h"
#include "toolkit/core/memory.h"
#include "toolkit/scene/document/camera_settings.h"
#include "toolkit/scene/document/document.h"
#include "toolkit/scene/document/light_settings.h"
#include "toolkit/scene/document/member_name_index.h"
#include "toolkit/scene/document/time_settings.h"

namespace zntkit {

class KFbxCharacter;
class KFbxCharacterPose;
class KFbxControlSetPlug;
class KFbxGenericNode;
class KFbxGeometry;
class KFbxGlobalSettings;
class KFbxNode;
class KFbxPose;
class KFbxSurfaceMaterial;
class KFbxTexture;
class KFbxVideo;
enum class AttributeType;
enum class KFbxLayerElementKind;

// The document that a reader fills and the loader walks. It starts with two members, the root node and the
// global settings, and takes all its members along when it is destroyed.
class KFbxScene : public KFbxDocument {
    ZNT_OBJECT(KFbxScene)

    KFbxNode* GetRootNode() const;
    KFbxGlobalSettings* GetGlobalSettings() const;
    KFbxSceneLightSettings& GetLightSettings() { return light_settings_; }
    const KFbxSceneLightSettings& GetLightSettings() const { return light_settings_; }
    KFbxSceneCameraSettings& GetCameraSettings() { return camera_settings_; }
    const KFbxSceneCameraSettings& GetCameraSettings() const { return camera_settings_; }
    KFbxSceneTimeSettings& GetTimeSettings() { return time_settings_; }
    const KFbxSceneTimeSettings& GetTimeSettings() const { return time_settings_; }

    bool AddSourceObject(KFbxObject* object) { return ConnectSrcObject(object); }
    // Back to a new scene, except that the root node stays the same object and the document information is
    // gone.
    void Clear() override;

    // Members by class, in the order they joined; null when out of range. The getters are templates so that a
    // class's header is needed only where they are called.

    int GetNodeCount() const { return CountMembers(BuiltInClass::KFbxNode); }
    int GetGeometryCount() const { return CountMembers(BuiltInClass::KFbxGeometry); }
    int GetMaterialCount() const { return CountMembers(BuiltInClass::KFbxSurfaceMaterial); }
    int GetTextureCount() const { return CountMembers(BuiltInClass::KFbxTexture); }
    int GetVideoCount() const { return CountMembers(BuiltInClass::KFbxVideo); }
    int GetTakeNodeContainerCount() const { return CountMembers(BuiltInClass::KFbxTakeNodeContainer); }
    int GetGenericNodeCount() const { return CountMembers(BuiltInClass::KFbxGenericNode); }
    int GetCharacterCount() const { return CountMembers(BuiltInClass::KFbxCharacter); }
    int GetControlSetPlugCount() const { return CountMembers(BuiltInClass::KFbxControlSetPlug); }
    int GetCharacterPoseCount() const { return CountMembers(BuiltInClass::KFbxCharacterPose); }
    int GetPoseCount() const { return CountMembers(BuiltInClass::KFbxPose); }

    template <class T = KFbxNode>
    T* GetNode(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxGeometry>
    T* GetGeometry(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxSurfaceMaterial>
    T* GetMaterial(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxTexture>
    T* GetTexture(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxVideo>
    T* GetVideo(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxTakeNodeContainer>
    T* GetTakeNodeContainer(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxGenericNode>
    T* GetGenericNode(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxCharacter>
    T* GetCharacter(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxControlSetPlug>
    T* GetControlSetPlug(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxCharacterPose>
    T* GetCharacterPose(int index) const {
        return GetSrc<T>(index);
    }
    template <class T = KFbxPose>
    T* GetPose(int index) const {
        return GetSrc<T>(index);
    }

    // The first member of exactly that name, or null.
    KFbxNode* FindNodeByName(TextView name) const;
    template <class T = KFbxSurfaceMaterial>
    T* GetMaterial(TextView name) const {
        return KFbxObjectCast<T>(material_names_.Find(*this, name));
    }
    template <class T = KFbxTexture>
    T* GetTexture(TextView name) const {
        return KFbxObjectCast<T>(texture_names_.Find(*this, name));
    }
    template <class T = KFbxGenericNode>
    T* GetGenericNode(TextView name) const {
        return KFbxObjectCast<T>(generic_node_names_.Find(*this, name));
    }

    // Each answers the new member's index among those of its class.
    int CreateCharacter(const char* name);
    int CreateControlSetPlug(const char* name);
    int CreateCharacterPose(const char* name);
    void DestroyCharacterPose(int index);

    // The nodes that have an attribute of the type: those of the tree, each before its children, or without
    // `recursive` the members in their order.
    void FillNodeArrayByAttributeType(std::vector<KFbxNode*>& nodes, AttributeType type,
                                      bool recursive = true) const;
    // For old files: below `top`, a skeleton whose parent is none inherits its parent's scale after all.
    void FixInheritType(KFbxNode* top);

    // After reading, these bring the material and texture elements of all geometry to index-to-direct
    // reference. An index that names no object becomes -1. "The node" of a geometry that several nodes
    // carry is the first of them, whose materials its material elements show, for textures as for materials.

    // Connects the materials that the elements list to every node that carries them, and makes the indices
    // those of the node's materials. A geometry without a node loses its material elements.
    void ConnectMaterialsToNodes();
    // For material elements whose indices are those of the node's materials: the first takes only those in
    // index reference; the second takes all, and completes the direct ones from the node.
    void ConvertIndexMaterialElements();
    void ConvertMaterialElements();
    // The same for the node's textures, where only the diffuse channel is completed.
    void FillTextureLayerElements();
    void ConvertTextureElements(KFbxGeometry* geometry, KFbxLayerElementKind channel);

    // A new, empty set for the time warps of a take. It lasts as long as the scene, or a copy of the scene.
    TimeWarpSet& AddKeyedSet(TextView key);
    // The first set under the key, or null.
    TimeWarpSet* FindKeyedSet(TextView key) const;

    bool ConnectNotify(const KFbxConnectionNotify& notify) override;
    // A clone has no name, and gets the settings but not the members.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;
    void SourceRenamed(const KFbxObject& source) override;

private:
    int CountMembers(BuiltInClass member_class) const {
        return RootProperty.GetSrcObjectCountByClass(member_class);
    }
    std::array<MemberNameIndex*, 4> GetNameIndexes();
    void CopySettings(const KFbxScene& other);
    void DestroyMembersExceptRoot();

    WeakObject<KFbxNode> root_node_;
    KFbxSceneLightSettings light_settings_;
    KFbxSceneCameraSettings camera_settings_{*this};
    KFbxSceneTimeSettings time_settings_;
    HookVector<std::pair<KString, std::shared_ptr<TimeWarpSet>>> keyed_sets_;
    mutable MemberNameIndex node_names_{BuiltInClass::KFbxNode};
    mutable MemberNameIndex material_names_{BuiltInClass::KFbxSurfaceMaterial};
    mutable MemberNameIndex texture_names_{BuiltInClass::KFbxTexture};
    mutable MemberNameIndex generic_node_names_{BuiltInClass::KFbxGenericNode};
};

}  // namespace zntkit
