#include "toolkit/scene/node/generic_node.h"

namespace zntkit {
namespace {

constexpr const char* kMessages[] = {"Error"};

}  // namespace

KFbxGenericNode::KFbxGenericNode() : error_(kMessages) {}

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
