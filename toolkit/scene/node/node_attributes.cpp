// The attributes that a node carries.
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Manages which attributes are connected to a node and which of them is the default. The
// connections hold the attributes, and DefaultAttributeIndex picks one by position, with -1 for
// none, so code that changes the connections must keep the index in step. Several nodes can carry
// one attribute, so it is destroyed only when no node is left that does. The typed getters start
// from the default, and SetNodeAttribute uses them to derive the multi-layer and multi-take
// settings.
constexpr int kNoAttribute = -1;

// Accepts null. Disconnect the attribute from this node first, or the node itself counts as a
// carrier and nothing is destroyed.
void DestroyUnlessCarried(KFbxNodeAttribute* attribute) {
    if (attribute && !attribute->GetDst<KFbxNode>()) attribute->Destroy();
}

bool IsMarkerOfType(const KFbxMarker* marker, MarkerType type) {
    return marker && marker->GetType() == type;
}

}  // namespace

int KFbxNode::GetNodeAttributeIndex(const KFbxNodeAttribute* attribute) {
    for (int index = GetNodeAttributeCount() - 1; index >= 0; --index) {
        if (GetNodeAttributeByIndex(index) == attribute) return index;
    }
    // Set on a plain miss too, also when SetNodeAttribute and AddNodeAttribute merely check for a
    // duplicate, so the error alone doesn't mean that those calls failed.
    error_.SetLastErrorID(Error::kAttributeNotConnected);
    return kNoAttribute;
}

bool KFbxNode::SetDefaultNodeAttributeIndex(int index) {
    // Refuses -1 as well, so the default can't be cleared this way.
    if (index < 0 || index >= GetNodeAttributeCount()) {
        error_.SetLastErrorID(Error::kIndexOutOfRange);
        return false;
    }
    DefaultAttributeIndex.Set(index);
    return true;
}

KFbxNodeAttribute* KFbxNode::GetNodeAttribute() const {
    const int index = GetDefaultNodeAttributeIndex();
    return index < 0 ? nullptr : GetNodeAttributeByIndex(index);
}

KFbxNodeAttribute* KFbxNode::SetNodeAttribute(KFbxNodeAttribute* attribute) {
    if (const int index = GetNodeAttributeIndex(attribute); index != kNoAttribute) {
        DefaultAttributeIndex.Set(index);
        return nullptr;
    }

    // Read before the loop, while the index still matches the connections.
    KFbxNodeAttribute* const former_default = GetNodeAttribute();
    // Runs backwards, so a disconnection doesn't shift the attributes still to be visited.
    for (int index = GetNodeAttributeCount() - 1; index >= 0; --index) {
        KFbxNodeAttribute* dropped = GetNodeAttributeByIndex(index);
        DisconnectSrcObject(dropped);
        // The former default is spared even when no node carries it any more: the caller receives
        // it and decides its fate.
        if (dropped != former_default) DestroyUnlessCarried(dropped);
    }
    // The loop has removed the others, so a new attribute sits at 0. A failed connection leaves no
    // default.
    DefaultAttributeIndex.Set(ConnectSrcObject(attribute) ? 0 : kNoAttribute);

    // Depends on the index just set, because GetMarker looks at the default.
    const KFbxMarker* marker = GetMarker();
    SetMultiLayer(IsMarkerOfType(marker, MarkerType::kIKEffector) ||
                  IsMarkerOfType(marker, MarkerType::kFKEffector));
    SetMultiTake(GetLight() || GetCamera() || IsMarkerOfType(marker, MarkerType::kOptical) ? 0 : 1);
    return former_default;
}

bool KFbxNode::AddNodeAttribute(KFbxNodeAttribute* attribute) {
    if (!attribute || GetNodeAttributeIndex(attribute) != kNoAttribute || !ConnectSrcObject(attribute))
        return false;
    if (GetDefaultNodeAttributeIndex() < 0) DefaultAttributeIndex.Set(0);
    return true;
}

void KFbxNode::ReplaceAttributesByClones(const KFbxNode& other, bool copy_attributes) {
    // SetNodeAttribute destroys the other attributes but hands back the former default, which has
    // to be disposed of here. This happens even when nothing is to be copied.
    DestroyUnlessCarried(SetNodeAttribute(nullptr));
    if (!copy_attributes) return;
    for (const KFbxNodeAttribute* attribute : other.Sources<KFbxNodeAttribute>()) {
        AddNodeAttribute(attribute->TypedClone(nullptr, CloneType::kCopy));
    }
}

KFbxNodeAttribute* KFbxNode::GetNodeAttributeOfType(AttributeType type) const {
    KFbxNodeAttribute* attribute = GetNodeAttribute();
    return attribute && attribute->GetAttributeType() == type ? attribute : nullptr;
}

KFbxNodeAttribute* KFbxNode::FindAttribute(AttributeType type) const {
    // The default wins over position: with meshes at 0 and 1 and a default of 1, the answer is the
    // second; with a light as default, it is the first.
    if (KFbxNodeAttribute* attribute = GetNodeAttributeOfType(type)) return attribute;
    for (KFbxNodeAttribute* attribute : Sources<KFbxNodeAttribute>()) {
        if (attribute->GetAttributeType() == type) return attribute;
    }
    return nullptr;
}

KFbxNull* KFbxNode::GetNull() const {
    // The cast is unchecked and relies on the type tag, so the enumerator and the class must match
    // in each of these getters.
    return static_cast<KFbxNull*>(GetNodeAttributeOfType(AttributeType::kNull));
}

KFbxMarker* KFbxNode::GetMarker() const {
    return static_cast<KFbxMarker*>(GetNodeAttributeOfType(AttributeType::kMarker));
}

KFbxSkeleton* KFbxNode::GetSkeleton() const {
    return static_cast<KFbxSkeleton*>(GetNodeAttributeOfType(AttributeType::kSkeleton));
}

KFbxCamera* KFbxNode::GetCamera() const {
    // Null for a camera that is carried without being the default.
    return static_cast<KFbxCamera*>(GetNodeAttributeOfType(AttributeType::kCamera));
}

KFbxCameraSwitcher* KFbxNode::GetCameraSwitcher() const {
    return static_cast<KFbxCameraSwitcher*>(GetNodeAttributeOfType(AttributeType::kCameraSwitcher));
}

KFbxLight* KFbxNode::GetLight() const {
    return static_cast<KFbxLight*>(GetNodeAttributeOfType(AttributeType::kLight));
}

}  // namespace zntkit
