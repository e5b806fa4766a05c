#pragma once

#include <array>
#include <memory>

#include "toolkit/core/error.h"
#include "toolkit/core/time.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/attributes/node_attribute.h"
#include "toolkit/scene/node/character_link.h"
#include "toolkit/scene/node/evaluation_record.h"
#include "toolkit/scene/node/transform_cache.h"

namespace zntkit {

class KFbxCamera;
class KFbxCameraSwitcher;
class KFbxGeometry;
class KFbxLight;
class KFbxMarker;
class KFbxMesh;
class KFbxNull;
class KFbxNurb;
class KFbxNurbsCurve;
class KFbxNurbsSurface;
class KFbxPatch;
class KFbxPose;
class KFbxSkeleton;
class KFbxSurfaceMaterial;
class KFbxTransformLimits;

// Files write all but the first as the letters W, F, Y, T and U.
enum class ShadingMode { kUnspecified, kWireframe, kFlat, kLit, kTextured, kFull };

enum class CullingMode { kOff, kCounterClockwise, kClockwise };

enum class UpdateIdKind { kOwn = 0, kWithAncestors = 1 };

// An element of the scene tree. Its children, attributes and materials are its sources. However they are
// connected, nodes form a tree: a second parent, a cycle and a parent for a scene's root are refused.
class KFbxNode : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxNode)

    static constexpr int kLimitPropertyCount = 9;

    // The limits of one channel: "TranslationActive", "TranslationMinX" and so on.
    struct LimitProperties {
        TypedProperty<bool> active;
        TypedProperty<KFbxDouble3> min, max;
        std::array<TypedProperty<bool>, 3> min_active, max_active;
    };

    KFbxNode();

    TypedProperty<KFbxDouble3> LclTranslation, LclRotation, LclScaling;
    TypedProperty<double> Visibility;
    TypedProperty<bool> Show;
    TypedProperty<TransformInheritType> InheritType;
    TypedProperty<int> DefaultAttributeIndex;
    KFbxPropertyHandle LookAtProperty, UpVectorProperty;

    // Evaluation sees these only after UpdatePivotsFromProperties. Few nodes set them, and their ids are
    // those of the class, so a node makes the handles when asked.
    TypedProperty<KFbxDouble3> RotationOffset() const {
        return Rare<KFbxDouble3>(RareProperty::kRotationOffset);
    }
    TypedProperty<KFbxDouble3> RotationPivot() const {
        return Rare<KFbxDouble3>(RareProperty::kRotationPivot);
    }
    TypedProperty<KFbxDouble3> PreRotation() const { return Rare<KFbxDouble3>(RareProperty::kPreRotation); }
    TypedProperty<KFbxDouble3> PostRotation() const { return Rare<KFbxDouble3>(RareProperty::kPostRotation); }
    TypedProperty<KFbxDouble3> ScalingOffset() const {
        return Rare<KFbxDouble3>(RareProperty::kScalingOffset);
    }
    TypedProperty<KFbxDouble3> ScalingPivot() const { return Rare<KFbxDouble3>(RareProperty::kScalingPivot); }
    TypedProperty<KFbxDouble3> GeometricTranslation() const {
        return Rare<KFbxDouble3>(RareProperty::kGeometricTranslation);
    }
    TypedProperty<KFbxDouble3> GeometricRotation() const {
        return Rare<KFbxDouble3>(RareProperty::kGeometricRotation);
    }
    TypedProperty<KFbxDouble3> GeometricScaling() const {
        return Rare<KFbxDouble3>(RareProperty::kGeometricScaling);
    }
    TypedProperty<NodeRotationOrder> RotationOrder() const {
        return Rare<NodeRotationOrder>(RareProperty::kRotationOrder);
    }
    TypedProperty<bool> RotationSpaceForLimitOnly() const {
        return Rare<bool>(RareProperty::kRotationSpaceForLimitOnly);
    }
    TypedProperty<bool> QuaternionInterpolate() const {
        return Rare<bool>(RareProperty::kQuaternionInterpolate);
    }
    LimitProperties TranslationLimits() const { return Limits(RareProperty::kTranslationLimits); }
    LimitProperties RotationLimits() const { return Limits(RareProperty::kRotationLimits); }
    LimitProperties ScalingLimits() const { return Limits(RareProperty::kScalingLimits); }

    // Hierarchy. For whole subtrees, see DescendantWalk.

    KFbxNode* GetParent() const { return GetDst<KFbxNode>(); }
    // Takes the child from its present parent. When refused, it stays there.
    bool AddChild(KFbxNode* child);
    // Answers its argument.
    KFbxNode* RemoveChild(KFbxNode* child);
    int GetChildCount(bool recursive = false) const;
    KFbxNode* GetChild(int index) const { return GetSrc<KFbxNode>(index); }
    // The first match; a recursive search looks below each child before it looks at the next.
    KFbxNode* FindChild(TextView name, bool recursive = true, bool initial_name = false) const;

    // Targets

    void SetTarget(KFbxNode* target);
    KFbxNode* GetTarget() const { return SourcesOf<KFbxNode>(LookAtProperty)[0]; }
    void SetTargetUp(KFbxNode* target);
    KFbxNode* GetTargetUp() const { return SourcesOf<KFbxNode>(UpVectorProperty)[0]; }
    // Applied before the turn toward the target.
    void SetPostTargetRotation(const KFbxVector4& angles);
    KFbxVector4 GetPostTargetRotation() const;
    // Only stored.
    void SetUpTargetRotation(const KFbxVector4& angles);
    KFbxVector4 GetUpTargetRotation() const;

    // Display

    // Sets "Show" as well.
    void SetVisibility(bool visible);
    bool GetVisibility() const { return Visibility.Get() != 0.0; }
    void SetShadingMode(ShadingMode mode);
    ShadingMode GetShadingMode() const;
    void SetCullingMode(CullingMode mode) { culling_mode_ = mode; }
    CullingMode GetCullingMode() const { return culling_mode_; }
    void SetMultiLayer(bool multi_layer);
    bool GetMultiLayer() const;
    void SetMultiTake(int multi_take);
    int GetMultiTake() const;

    // Attributes, of which one is the default

    int GetNodeAttributeCount() const { return GetSrcCount<KFbxNodeAttribute>(); }
    KFbxNodeAttribute* GetNodeAttributeByIndex(int index) const { return GetSrc<KFbxNodeAttribute>(index); }
    // -1, and an error, for an attribute that the node doesn't carry.
    int GetNodeAttributeIndex(const KFbxNodeAttribute* attribute);
    int GetDefaultNodeAttributeIndex() const { return DefaultAttributeIndex.Get(); }
    bool SetDefaultNodeAttributeIndex(int index);
    KFbxNodeAttribute* GetNodeAttribute() const;
    // An attribute that the node carries already just becomes the default, and the answer is null. Any other,
    // or null, replaces them all: the former default is answered, and the rest are destroyed unless another
    // node carries them.
    KFbxNodeAttribute* SetNodeAttribute(KFbxNodeAttribute* attribute);
    // The attribute becomes the default when there is none.
    bool AddNodeAttribute(KFbxNodeAttribute* attribute);

    // The default attribute, when it is of that class.
    KFbxNull* GetNull() const;
    KFbxMarker* GetMarker() const;
    KFbxSkeleton* GetSkeleton() const;
    KFbxCamera* GetCamera() const;
    KFbxCameraSwitcher* GetCameraSwitcher() const;
    KFbxLight* GetLight() const;
    KFbxGeometry* GetGeometry() const;

    // The default attribute when it is of that class, else the first that is. As templates, these need the
    // class only where they are called.
    template <class T = KFbxMesh>
    T* GetMesh() const {
        return static_cast<T*>(FindAttribute(AttributeType::kMesh));
    }
    template <class T = KFbxNurb>
    T* GetNurb() const {
        return static_cast<T*>(FindAttribute(AttributeType::kNurb));
    }
    template <class T = KFbxPatch>
    T* GetPatch() const {
        return static_cast<T*>(FindAttribute(AttributeType::kPatch));
    }
    template <class T = KFbxNurbsCurve>
    T* GetNurbsCurve() const {
        return static_cast<T*>(FindAttribute(AttributeType::kNurbsCurve));
    }
    template <class T = KFbxNurbsSurface>
    T* GetNurbsSurface() const {
        return static_cast<T*>(FindAttribute(AttributeType::kNurbsSurface));
    }

    // Materials

    // The material's index; -1 for null and for one that the node has already.
    int AddMaterial(KFbxSurfaceMaterial* material);
    int GetMaterialCount() const;
    KFbxSurfaceMaterial* GetMaterial(int index) const;
    // The first of that name, or -1.
    int GetMaterialIndex(TextView name) const;
    void RemoveAllMaterials();

    // The local transform without animation

    void SetLclTranslation(const KFbxVector4& translation) { LclTranslation.Set(translation.ToDouble3()); }
    void SetLclRotation(const KFbxVector4& angles) { LclRotation.Set(angles.ToDouble3()); }
    void SetLclScaling(const KFbxVector4& scaling) { LclScaling.Set(scaling.ToDouble3()); }
    KFbxVector4 GetLclTranslation() const { return KFbxVector4(LclTranslation.Get()); }
    KFbxVector4 GetLclRotation() const { return KFbxVector4(LclRotation.Get()); }
    KFbxVector4 GetLclScaling() const { return KFbxVector4(LclScaling.Get()); }

    void SetInheritType(TransformInheritType type);
    TransformInheritType GetTransformationInheritType() const { return InheritType.Get(); }
    // Marks a node from a file so old that KFbxScene::FixInheritType has to look at it.
    void SetLegacyInheritFlag(bool legacy) { legacy_inherit_ = legacy; }
    bool GetLegacyInheritFlag() const { return legacy_inherit_; }

    // Rotation order, pre- and post-rotation act only while this is on.
    void SetRotationActive(bool active);
    // The property alone.
    void SetRotationActiveProperty(bool active) { RotationLimits().active.Set(active); }
    bool GetRotationActive() const { return RotationLimits().active.Get(); }
    KFbxTransformLimits& GetLimits();

    // Pivot sets. Setting them changes no property.

    const KFbxVector4& GetRotationOffset(PivotSetId set) const { return Pivots(set).rotation_offset; }
    const KFbxVector4& GetRotationPivot(PivotSetId set) const { return Pivots(set).rotation_pivot; }
    const KFbxVector4& GetPreRotation(PivotSetId set) const { return Pivots(set).pre_rotation; }
    const KFbxVector4& GetPostRotation(PivotSetId set) const { return Pivots(set).post_rotation; }
    const KFbxVector4& GetScalingOffset(PivotSetId set) const { return Pivots(set).scaling_offset; }
    const KFbxVector4& GetScalingPivot(PivotSetId set) const { return Pivots(set).scaling_pivot; }
    KFbxVector4 GetGeometricTranslation(PivotSetId set) const { return Pivots(set).geometric_translation; }
    KFbxVector4 GetGeometricRotation(PivotSetId set) const { return Pivots(set).geometric_rotation; }
    KFbxVector4 GetGeometricScaling(PivotSetId set) const { return Pivots(set).geometric_scaling; }
    NodeRotationOrder GetRotationOrder(PivotSetId set) const { return Pivots(set).rotation_order; }
    bool GetUseRotationSpaceForLimitOnly(PivotSetId set) const {
        return Pivots(set).rotation_space_for_limits_only;
    }
    bool GetQuaternionInterpolation(PivotSetId set) const { return Pivots(set).quaternion_interpolation; }
    PivotState GetPivotState(PivotSetId set) const;

    void SetRotationOffset(PivotSetId set, const KFbxVector4& offset);
    void SetRotationPivot(PivotSetId set, const KFbxVector4& pivot);
    void SetPreRotation(PivotSetId set, const KFbxVector4& angles);
    void SetPostRotation(PivotSetId set, const KFbxVector4& angles);
    void SetScalingOffset(PivotSetId set, const KFbxVector4& offset);
    void SetScalingPivot(PivotSetId set, const KFbxVector4& pivot);
    void SetGeometricTranslation(PivotSetId set, const KFbxVector4& translation);
    void SetGeometricRotation(PivotSetId set, const KFbxVector4& angles);
    void SetGeometricScaling(PivotSetId set, const KFbxVector4& scaling);
    void SetRotationOrder(PivotSetId set, NodeRotationOrder order);
    void SetUseRotationSpaceForLimitOnly(PivotSetId set, bool limits_only);
    void SetQuaternionInterpolation(PivotSetId set, bool interpolate);
    // Only stored: evaluation ignores it.
    void SetPivotState(PivotSetId set, PivotState state);

    // Both sets back to their defaults.
    void ResetTransformData();
    // Fills the limits from their properties. Unless the pivot properties all hold their defaults, also fills
    // the primary set from them and resets the secondary one.
    void UpdatePivotsFromProperties();
    void LoadPivotSetIntoEvaluationRecord(PivotSetId set);

    // Evaluation, from the curves of the current take. A reference is good until the next evaluation.
    //
    // Results are cached by time alone. Asking again at the same time gives the same answer whatever the
    // other arguments, and whatever has changed since, except for the node's own three "Lcl" properties.

    const KFbxVector4& EvaluateLocalTranslation(KTime time, bool apply_limits = false);
    const KFbxVector4& EvaluateLocalRotation(KTime time, bool apply_limits = false);
    const KFbxVector4& EvaluateLocalScaling(KTime time, bool apply_limits = false);
    void EvaluateLocalTransforms(KTime time, bool apply_limits = false);
    // With limits, without the geometric transform. `apply_target` turns the X axis toward the target.
    const KFbxAffineMatrix& EvaluateGlobalTransform(KTime time, PivotSetId set = PivotSetId::kPrimary,
                                                    bool apply_target = false);

    // The same from the property values. Each is computed once and kept until the node is copied into.

    const KFbxVector4& GetDefaultLocalTranslation(bool apply_limits = false);
    const KFbxVector4& GetDefaultLocalRotation(bool apply_limits = false);
    const KFbxVector4& GetDefaultLocalScaling(bool apply_limits = false);
    void EvaluateDefaultLocalTransforms(bool apply_limits = false);
    const KFbxAffineMatrix& EvaluateDefaultGlobalTransform(PivotSetId set = PivotSetId::kPrimary,
                                                           bool apply_target = false);

    // Both widen the span to the keys of the node, its descendants and their default attributes; false when
    // there are none.
    bool GetAnimationInterval(KTime& start, KTime& stop) override;
    bool GetNodeAnimationInterval(KTime& start, KTime& stop);

    // The names of its children, as files before version 6 list them until the reader can link the nodes.

    void AddChildName(TextView name);
    int GetChildNameCount() const;
    // "" for an index out of range.
    const char* GetChildName(int index) const;

    // The slots of characters that refer to the node. Characters keep this list in step with their tables.

    void AddCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index, int sub_index);
    // Both answer the position of the first such entry, or -1.
    int FindCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index,
                          int sub_index) const;
    int RemoveCharacterLink(CharacterLinkHolder* character, CharacterLinkKind kind, int index, int sub_index);

    // As an object

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Copies names, takes, target, display state, pivots and limits, but not the other properties' values,
    // the children or the materials. This node's own attributes go either way.
    void Copy(const KFbxNode& other, bool copy_attributes);

    // Those of the default attribute; "Null" without one.
    KString GetTypeName() const override;
    KStringList GetTypeFlags() const override;
    using KFbxObject::GetUpdateId;
    int GetUpdateId(UpdateIdKind kind) const;
    const char* GetLastErrorString() const { return error_.GetLastErrorString(); }

    bool PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property) override;
    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

protected:
    ~KFbxNode() override;

    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    friend class KFbxPose;
    friend class TransformEvaluator;

    enum class Error {
        kTakeNode,
        kNodeNameClash,
        kMaterialNameClash,
        kTextureNameClash,
        kTargetNotAChild,
        kCyclicGraph,
        kIndexOutOfRange,
        kAttributeNotConnected,
    };

    // The properties whose ids are kept in place of handles. Each limit block holds, in this order: active,
    // min, max, three min_active and three max_active.
    enum RareProperty : int {
        kQuaternionInterpolate,
        kRotationOffset,
        kRotationPivot,
        kScalingOffset,
        kScalingPivot,
        kPreRotation,
        kPostRotation,
        kGeometricTranslation,
        kGeometricRotation,
        kGeometricScaling,
        kRotationOrder,
        kRotationSpaceForLimitOnly,
        kTranslationLimits,
        kRotationLimits = kTranslationLimits + kLimitPropertyCount,
        kScalingLimits = kRotationLimits + kLimitPropertyCount,
        kRarePropertyCount = kScalingLimits + kLimitPropertyCount,
    };

    using RarePropertyIds = std::array<int, kRarePropertyCount>;
    // The ids that the declarations find on a class template that they fill, in node_properties.cpp.
    struct ClassRareIds;
    static const RarePropertyIds& GetClassRareIds();

    template <class T>
    TypedProperty<T> Rare(int which) const {
        return TypedProperty<T>(KFbxPropertyHandle(RootProperty.GetPage(), RareId(which)));
    }
    int RareId(int which) const;
    LimitProperties Limits(int first) const;
    template <class T>
    static PropertySetup::Declared DeclareRare(const PropertySetup& setup, RarePropertyIds& ids, int which,
                                               const char* name, DataType type, const T& value);
    static void DeclareLimits(const PropertySetup& setup, RarePropertyIds& ids, int first,
                              const char* const (&names)[kLimitPropertyCount],
                              const KFbxDouble3& default_max);
    // Takes the class's ids when the declarations found them, and keeps its own otherwise.
    void KeepRareIds(const RarePropertyIds& declared);

    // Whether the nodes would still form a tree, the child's present parent aside.
    bool CanAdopt(const KFbxNode& child) const;

    KFbxNodeAttribute* GetNodeAttributeOfType(AttributeType type) const;
    KFbxNodeAttribute* FindAttribute(AttributeType type) const;
    void ReplaceAttributesByClones(const KFbxNode& other, bool copy_attributes);

    const KFbxNodePivotSet& Pivots(PivotSetId set) const;
    template <class T>
    void SetPivotValue(PivotSetId set, T KFbxNodePivotSet::*field, const T& value);
    void CopyTransformData(const KFbxNode& other);
    // The channel "T", "R" or "S": the curves of its property when they answer to that name, else the node
    // below them that does. Either may be missing.
    static KFCurveNode* FindTransformChannel(KFCurveNode* property_curves, TransformChannel channel);

    // Null while the node's ids are its class's, as they are unless its class template was set by hand.
    std::unique_ptr<const RarePropertyIds> own_rare_ids_;
    // Nearly every node is evaluated, so this is part of the node rather than a block of its own.
    KFbxNodeTransformData data_;
    CullingMode culling_mode_ = CullingMode::kOff;
    ShadingMode shading_mode_ = ShadingMode::kLit;
    int multi_take_ = 1;
    bool multi_layer_ = false;
    bool legacy_inherit_ = false;
    KError error_;
};

}  // namespace zntkit
