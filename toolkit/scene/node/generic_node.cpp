/*
 * Gives the node an error object of its own, registered on construction, and carries it over with
 * the contents when the clone type is kCopy.
 */
#include "toolkit/scene/node/generic_node.h"

namespace zntkit {

KFbxGenericNode::KFbxGenericNode() : error_(kPlainErrorMessages) {}

void KFbxGenericNode::Construct(const KFbxObject* source) {
    SetErrorObject(&error_);
    KFbxTakeNodeContainer::Construct(source);
}

KFbxObject* KFbxGenericNode::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxGenericNode& clone) {
        if (type != CloneType::kCopy) return;
        clone.Copy(*this);
        clone.error_ = error_;
    });
}

}  // namespace zntkit
