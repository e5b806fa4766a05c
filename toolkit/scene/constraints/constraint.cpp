/*
 * Sets up what constraints share, and copies takes, then property values and sources, then the
 * error for the clones that CloneConstraint makes.
 */
#include "toolkit/scene/constraints/constraint.h"

#include "toolkit/scene/constraints/property_copy.h"

namespace zntkit {

void KFbxConstraint::Construct(const KFbxObject* source) {
    SetErrorObject(&error_);
    KFbxTakeNodeContainer::Construct(source);
}

void KFbxConstraint::CopyConstraint(const KFbxConstraint& other) {
    KFbxTakeNodeContainer::Copy(other);
    CopyValuesAndSources(*this, other);
    error_ = other.error_;
}

}  // namespace zntkit
