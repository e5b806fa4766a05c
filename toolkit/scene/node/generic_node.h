#pragma once

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/error.h"

namespace zntkit {

// An animatable holder for whatever properties a file gives it. It is no part of the node tree.
class KFbxGenericNode : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxGenericNode)

    KFbxGenericNode();

    // A copy gets the takes and the last error.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KString GetTypeName() const override { return "GenericNode"; }
    KStringList GetTypeFlags() const override { return {"GenericNode"}; }
    KError& GetError() { return error_; }

protected:
    void Construct(const KFbxObject* source) override;

private:
    KError error_;
};

}  // namespace zntkit
