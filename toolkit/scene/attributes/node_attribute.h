#pragma once

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/math/color.h"

namespace zntkit {

class KFbxNode;

enum class AttributeType {
    kNone = 0,
    kNull = 1,
    kMarker = 2,
    kSkeleton = 3,
    kMesh = 4,
    kNurb = 5,
    kPatch = 6,
    kCamera = 7,
    kCameraSwitcher = 8,
    kLight = 9,
    kOpticalReference = 10,
    kNurbsCurve = 13,
    kTrimNurbsSurface = 14,
    kBoundary = 15,
    kNurbsSurface = 16,
    kShape = 17,
};

// Whether attributes of this type derive from KFbxGeometry. Shapes don't.
constexpr bool IsGeometryType(AttributeType type) {
    return (type >= AttributeType::kMesh && type <= AttributeType::kPatch) ||
           (type >= AttributeType::kNurbsCurve && type <= AttributeType::kNurbsSurface);
}

// What a node stands for: a camera, a light, a mesh. Several nodes may share one.
class KFbxNodeAttribute : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxNodeAttribute)

    static constexpr KFbxDouble3 kDefaultColor{0.8, 0.8, 0.8};

    TypedProperty<KFbxDouble3> Color;

    virtual AttributeType GetAttributeType() const { return AttributeType::kNone; }
    KString GetTypeName() const override { return "NodeAttribute"; }

    // Clamped to [0, 1], with alpha 1.
    KFbxColor GetColor() const { return KFbxColor(Color.Get()); }

    // Of the nodes that carry the attribute, the one that got it last; null when there is none.
    KFbxNode* GetNode() const { return node_; }
    // Called when a node gets the attribute, and when the attribute is left with no destination at all.
    virtual void SetNode(KFbxNode* node) { node_ = node; }
    virtual void ResetNode() { node_ = nullptr; }
    // The node whose root property is the destination of the change, or null.
    static KFbxNode* GetConnectedNode(const KFbxConnectionNotify& notify);

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Copies the names, the takes and the colour.
    KFbxNodeAttribute& Copy(const KFbxNodeAttribute& other);

    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

protected:
    bool ConstructProperties(bool force) override;

private:
    void FallBackToEarlierNode();

    KFbxNode* node_ = nullptr;
};

}  // namespace zntkit
