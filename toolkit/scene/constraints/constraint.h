#pragma once

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/error.h"
#include "toolkit/core/math/vector.h"

namespace zntkit {

enum class ConstraintType {
    kUnidentified,
    kPosition,
    kRotation,
    kScale,
    kParent,
    kSingleChainIK,
    kAim,
    kCharacter,
};

// Records how one node is driven by others, which are the sources of its reference properties. Nothing
// evaluates a constraint: it never changes a node.
class KFbxConstraint : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxConstraint)

    virtual ConstraintType GetConstraintType() const { return ConstraintType::kUnidentified; }
    // Stores x, y and z; nothing for a constraint that has no single offset.
    virtual void SetOffset(const KFbxVector4& /*offset*/) {}

    KString GetTypeName() const override { return "Constraint"; }
    KStringList GetTypeFlags() const override { return {""}; }
    KError& GetError() { return error_; }

protected:
    void Construct(const KFbxObject* source) override;

    // Constraints can be copied but not instanced. A copy gets the takes, the last error, and the values and
    // sources of the properties that its class declares.
    template <class T>
    static T* CloneConstraint(const T& original, KFbxObject* container, CloneType type) {
        if (type != CloneType::kCopy) return nullptr;
        return CloneObject(original, container, type,
                           [&](KFbxConstraint& clone) { clone.CopyConstraint(original); });
    }

private:
    void CopyConstraint(const KFbxConstraint& other);

    KError error_{kPlainErrorMessages};
};

}  // namespace zntkit
