/*
 * Holds what all node attributes share: a colour and a pointer to the node that uses them. The
 * pointer is kept up to date by connection notifications. Connecting sets it, and disconnecting
 * moves it to a remaining node or clears it.
 */
#include "toolkit/scene/attributes/node_attribute.h"

#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {

bool KFbxNodeAttribute::ConstructProperties(bool force) {
    KFbxTakeNodeContainer::ConstructProperties(force);
    PropertySetup(*this, force).Declare(Color, "Color", DataType::kColor, kDefaultColor);
    return true;
}

KFbxObject* KFbxNodeAttribute::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxNodeAttribute& clone) {
        clone.Copy(*this);
        // Copy covers just the colour among the properties; a full copy takes the others as well.
        if (type == CloneType::kCopy) clone.CopyPropertiesFrom(*this);
    });
}

KFbxNodeAttribute& KFbxNodeAttribute::Copy(const KFbxNodeAttribute& other) {
    if (&other != this) {
        KFbxTakeNodeContainer::Copy(other);
        Color.Set(other.Color.Get());
    }
    return *this;
}

KFbxNode* KFbxNodeAttribute::GetConnectedNode(const KFbxConnectionNotify& notify) {
    return notify.destination->IsRoot() ? KFbxObjectCast<KFbxNode>(notify.destination->GetOwner()) : nullptr;
}

// Whichever side asked for the change, the pointer has to follow it, or it would outlive the node.
bool KFbxNodeAttribute::ConnectNotify(const KFbxConnectionNotify& notify) {
    using State = KFbxConnectionNotify::State;
    // Other states leave the pointer alone, as the change isn't complete.
    const bool done = notify.state == State::kConnected || notify.state == State::kDisconnected;
    if (KFbxNode* node = done && *notify.source == RootProperty ? GetConnectedNode(notify) : nullptr) {
        if (notify.state == State::kConnected) {
            SetNode(node);
        } else {
            FallBackToEarlierNode();
        }
    }
    return KFbxTakeNodeContainer::ConnectNotify(notify);
}

// With nodes A, B and C connected in that order, losing C leaves a count of 2, so index 1 picks B.
void KFbxNodeAttribute::FallBackToEarlierNode() {
    // Clears the pointer directly, without calling the virtual ResetNode during destruction.
    if (IsBeingDestroyed()) {
        node_ = nullptr;
    } else if (GetDst()) {
        node_ = GetDst<KFbxNode>(GetDstCount<KFbxNode>() - 1);
    } else {
        ResetNode();
    }
}

}  // namespace zntkit
