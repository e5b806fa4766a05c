// A node's parent and children.
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// A node lies no more levels below `top` than `top` has descendants. Counting those while climbing keeps the
// cost to the smaller of the two trees being joined, in whatever order a file links its nodes.
bool IsWithinSubtree(const KFbxNode& node, const KFbxNode& top) {
    DescendantWalk descendants(top);
    // If `node` is `top`, the answer is true at once, which keeps a node from adopting itself. If
    // `top` has two descendants, a climb that hasn't met it after two steps ends at the third,
    // however deep `node` lies.
    for (const KFbxNode* ancestor = &node; ancestor != &top;) {
        ancestor = ancestor->GetParent();
        if (!ancestor || !descendants.Next()) return false;
    }
    return true;
}

bool IsSceneRoot(const KFbxNode& node) {
    for (const KFbxScene* scene : node.Destinations<KFbxScene>()) {
        if (scene->GetRootNode() == &node) return true;
    }
    return false;
}

}  // namespace

bool KFbxNode::CanAdopt(const KFbxNode& child) const {
    return !IsSceneRoot(child) && !IsWithinSubtree(*this, child);
}

bool KFbxNode::ConnectNotify(const KFbxConnectionNotify& notify) {
    // Only requests to connect another object's root property to this node's are examined. A child
    // that still has a parent is refused, so that a node has one parent at most; AddChild takes it
    // from the old parent first.
    if (notify.state == KFbxConnectionNotify::State::kConnectRequest && *notify.destination == RootProperty &&
        notify.source->IsRoot()) {
        const KFbxNode* child = KFbxObjectCast<KFbxNode>(notify.source->GetOwner());
        if (child && (child->GetParent() || !CanAdopt(*child))) return false;
    }
    return KFbxTakeNodeContainer::ConnectNotify(notify);
}

bool KFbxNode::AddChild(KFbxNode* child) {
    if (!child) return false;
    if (KFbxNode* parent = child->GetParent()) {
        // Tested before the removal, so that a refused child keeps its parent. A child without a
        // parent goes straight on to the connection, where ConnectNotify makes the same test.
        if (!CanAdopt(*child)) return false;
        parent->RemoveChild(child);
    }
    return ConnectSrcObject(child);
}

KFbxNode* KFbxNode::RemoveChild(KFbxNode* child) {
    DisconnectSrcObject(child);
    return child;
}

int KFbxNode::GetChildCount(bool recursive) const {
    if (!recursive) return GetSrcCount<KFbxNode>();
    int count = 0;
    // The walk leaves out this node, so a leaf counts 0.
    for (DescendantWalk walk(*this); walk.Next();) {
        ++count;
    }
    return count;
}

KFbxNode* KFbxNode::FindChild(TextView name, bool recursive, bool initial_name) const {
    const auto matches = [&](const KFbxNode& node) {
        return name == std::string_view(initial_name ? node.GetInitialName() : node.GetName());
    };
    if (recursive) {
        // Of several matches, the first in the order of the walk is returned.
        for (DescendantWalk walk(*this); KFbxNode* node = walk.Next();) {
            if (matches(*node)) return node;
        }
    } else {
        for (KFbxNode* child : Sources<KFbxNode>()) {
            if (matches(*child)) return child;
        }
    }
    return nullptr;
}

}  // namespace zntkit
